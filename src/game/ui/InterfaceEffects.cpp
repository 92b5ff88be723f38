/*
 * Makes the interface effects available to layouts under their component names.
 */
#include "game/ui/InterfaceEffects.h"

#include "game/ui/AutoScale.h"
#include "game/ui/ButtonLightEffect.h"
#include "game/ui/ButtonScale.h"
#include "game/ui/ScaleAnim.h"
#include "game/ui/WarningAnim.h"
#include "platform/ui/LayoutLoader.h"

namespace {

// A name the loader already knows keeps its registration, so calling this again on the same loader
// changes nothing.
template <class T>
void Add(eng::ui::LayoutLoader& loader, const char* name) {
    if (!loader.HasComponent(name))
        loader.RegisterComponent<T>(name);
}

}  // namespace

void RegisterInterfaceEffects(eng::ui::LayoutLoader& loader) {
    Add<ButtonLightEffect>(loader, "ButtonLightEffect");
    Add<ButtonScale>(loader, "ButtonScale");
    Add<ScaleAnim>(loader, "ScaleAnim");
    Add<WarningAnim>(loader, "WarningAnim");
    Add<AutoScale>(loader, "AutoScale");
}
