// Picture helpers: a hidden picture is a disabled Sprite, so its object keeps its transform and tweens.
#include "tokens/Pictures.h"

#include "platform/GameObject.h"
#include "platform/Sprite.h"

namespace mw {

void ShowPicture(Sprite* s, bool shown) {
    if (s) s->SetEnabled(shown);
}
bool PictureShown(const Sprite* s) {
    return s && s->Enabled() && s->gameObject()->ActiveInHierarchy();
}
void SetPicture(Sprite* s, const std::string& name) {
    if (s) s->sprite = name;
}
std::string PictureName(const Sprite* s) {
    return s ? s->sprite : std::string();
}
void SetSortingOrder(Sprite* s, int order) {
    if (s) s->sortingOrder = order;
}
int SortingOrder(const Sprite* s) {
    return s ? s->sortingOrder : 0;
}
void SetPictureColor(Sprite* s, Color c) {
    if (s) s->color = c;
}
Color PictureColor(const Sprite* s) {
    return s ? s->color : Color{1, 1, 1, 1};
}
GameObject* PictureObject(Sprite* s) {
    return s ? s->gameObject() : nullptr;
}

}  // namespace mw
