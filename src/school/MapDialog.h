// The story conversations of the school map: lines spoken one at a time in a speech box, the guide
// standing at the left and the one other speaker at the right, advanced by a tap, skippable.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ObjectId.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "school/MapDialogInfo.h"

namespace mw {

class Button;
class CanvasGroup;
class Engine;
class GameObject;
class Image;
class Label;
class UIRect;

class MapDialog : public Component {
  public:
    static constexpr float kOpeningSeconds = 1.f;     // the interface is blocked this long after Show
    static constexpr float kFirstLineSeconds = 0.5f;  // and the first line waits this much more
    static constexpr float kFadeSeconds = 2.f;

    std::vector<Image*> Personagens;  // entry N-1 is character N
    CanvasGroup* BoxDialog = nullptr;
    Label* BoxDialogTitleLeftLabel = nullptr;  // its parent is the left name plate
    Label* BoxDialogTitleRightLabel = nullptr;
    Label* labelDialog = nullptr;
    UIRect* DialogNext = nullptr;
    std::vector<MapDialogInfo> MapDialogs;  // lines still to play
    Image* NextArrow = nullptr;
    std::string DialogTag;
    int ActiveChar = -1;  // -1 before the first line
    Image* ActiveLeftChar = nullptr;
    Image* ActiveRightChar = nullptr;
    std::function<void()> OnClose;
    bool NeedFadeDialog = false;
    // A conversation is running: the school screen starts no other one.
    static inline bool ShowingDialog = false;

    // Starts a conversation; any lines left of an earlier one are dropped.
    void Show(const std::string& tag, const std::vector<MapDialogInfo>& lines, std::function<void()> onClose);
    // The next line, or the end after the last; ignored while the interface is blocked.
    void NextDialog();
    // Ends the conversation now: its tag is recorded on the profile, the form closes, OnClose runs.
    void SkipDialog();

    // For the headless dump: the running conversation's tag, the 1-based number of the line on screen
    // (0 before the first) and how many lines the conversation has.
    const std::string& RunningTag() const { return DialogTag; }
    int LineNumber() const { return lineNumber_; }
    int LineCount() const { return lineCount_; }
    const MapDialogInfo& ActiveDialogLine() const { return ActiveDialog; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // Both run on the controller's object so that the scene's own frames cannot stop them before the
    // form is shown; they find this component again by id and give up when it is gone or restarted.
    static Routine Opening(Engine& engine, ObjectId self, uint64_t show);
    static Routine Line(Engine& engine, ObjectId self, uint64_t show);
    static MapDialog* Find(Engine& engine, ObjectId self, uint64_t show);
    void StartLine(bool onController);
    void ShowChar(int character, const std::string& term);
    void PutOnStage(int character);
    void Hide(Image*& slot);
    void PlaceBox(bool left);

    MapDialogInfo ActiveDialog;
    uint64_t show_ = 0;  // which Show the routines belong to
    bool running_ = false;
    bool linePending_ = false;  // a line routine is on its way
    bool opening_ = false;      // shown, the form not up yet
    TweenHandle fade_;
    int lineNumber_ = 0;
    int lineCount_ = 0;
};

// Builds the full-screen modal form "MapDialog" (inactive) under `canvas`: the speech box (a button that
// advances), the name plates, the skip button (top right), the three characters standing at the lower
// corners; everything is anchored to the canvas's edges, so it holds from 9:16 to 16:9.
MapDialog* BuildMapDialog(Engine& engine, GameObject* canvas);

}  // namespace mw
