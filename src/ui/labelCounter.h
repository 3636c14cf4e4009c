// A number label that counts over a second from the number it showed to a new one.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Tween.h"

namespace mw {

class Label;

class labelCounter : public Component {
  public:
    std::string StringFormat;  // "{0:N0}" and the like; empty: the value rounded up
    Label* label = nullptr;    // unset: the Label on this object

    // The first value shows at once; a different later one is counted to over 1 s; the same again
    // does nothing.
    void Value(float v);
    float Value() const { return _value; }
    // The number the label shows now.
    float Shown() const { return shown_; }

  protected:
    void OnCreate() override;

  private:
    void Show(float x);
    bool Started = false;
    float _oldvalue = 0.f;
    float _value = 0.f;
    float shown_ = 0.f;
    TweenHandle tween_;
};

}  // namespace mw
