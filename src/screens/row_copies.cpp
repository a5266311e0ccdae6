#include "screens/row_copies.h"

#include "gui_effects/gui_element.h"
#include "platform/ui/ui.h"

namespace bs {

void CopyRows(GameObject& prototype, std::size_t count, Vector2 first, float spacing, float delay,
              const std::function<void(GameObject&, std::size_t)>& bind) {
    prototype.SetActive(false);
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& copy = Instantiate(prototype, prototype.transform.parent());
        const float index = static_cast<float>(i);
        if (auto* rect = copy.GetComponent<RectTransform>()) rect->anchoredPosition = first - Vector2{0, index * spacing};
        for (GUIElement* element : copy.GetComponentsInChildren<GUIElement>(true)) element->secondsToWaitToStart += index * delay;
        bind(copy, i);
        copy.SetActive(true);
    }
}

}  // namespace bs
