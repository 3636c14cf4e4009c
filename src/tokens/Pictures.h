// Small helpers over the token's picture components, tolerant of a template built without one.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace mw {

class Sprite;
class Label;

void ShowPicture(Sprite* s, bool shown);
bool PictureShown(const Sprite* s);
void SetPicture(Sprite* s, const std::string& name);
std::string PictureName(const Sprite* s);
void SetSortingOrder(Sprite* s, int order);
int SortingOrder(const Sprite* s);
void SetPictureColor(Sprite* s, Color c);
Color PictureColor(const Sprite* s);
GameObject* PictureObject(Sprite* s);
// Inline: each cell calls it for its token every fixed step.
inline void ShowObject(GameObject* o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace mw
