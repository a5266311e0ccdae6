/*
 * Collects the managers of the loaded scenes into one GameScene by a depth-first walk. Find starts
 * from an empty view and passes each root to Visit, which offers an object's components to the
 * slots and then goes on to its children. GameSceneWatch keeps the result between calls and walks
 * again when the active scene's address differs or the kept game manager reads as null.
 */
#include "app/game_scene.h"

#include "ads/advertisement_manager.h"
#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "platform/scene/scene.h"
#include "playfield/game_bounds.h"
#include "playfield/rows_generator.h"
#include "playfield/rows_manager.h"
#include "playfield/saved_run.h"
#include "screens/gui_manager.h"
#include "screens/in_game_gui.h"
#include "screens/main_menu_gui.h"
#include "shooting/balls_container.h"
#include "shooting/main_ball.h"
#include "shooting/pointer.h"
#include "shooting/shoot_handler.h"
#include "shooting/stuck_fixer.h"
#include "shooting/turn_speed.h"
#include "shop/scroll_handler.h"
#include "shop/shop_handler.h"

namespace bs {
namespace {

// The first component of type T (or derived from it) met in the walk fills its slot.
template <class T> void Take(Ref<T>& slot, Component& c) {
    // A filled slot is left alone, so the walk's order decides between two candidates: a parent's
    // component wins over its child's.
    if (!slot && c.type().IsA(T::StaticType())) slot = static_cast<T*>(&c);
}

void Visit(GameObject& object, GameScene& scene) {
    // Returning here skips the children as well, so the whole subtree stays out of the view.
    if (object.destroyRequested()) return;
    for (const auto& owned : object.components()) {
        Component& c = *owned;
        Take(scene.game, c);
        Take(scene.scores, c);
        Take(scene.gui, c);
        Take(scene.inGame, c);
        Take(scene.mainMenu, c);
        Take(scene.rows, c);
        Take(scene.generator, c);
        Take(scene.bounds, c);
        Take(scene.savedRun, c);
        Take(scene.shooter, c);
        Take(scene.balls, c);
        Take(scene.launcher, c);
        Take(scene.mainBall, c);
        Take(scene.turnSpeed, c);
        Take(scene.stuckFixer, c);
        Take(scene.shop, c);
        Take(scene.scroll, c);
        Take(scene.ads, c);
    }
    for (const auto& child : object.children()) Visit(*child, scene);
}

}  // namespace

GameScene GameScene::Find(Engine& engine) {
    GameScene scene;
    for (Scene* loaded : engine.scenes().loaded())
        for (const auto& root : loaded->roots()) Visit(*root, scene);
    return scene;
}

const GameScene& GameSceneWatch::Current(Engine& engine) {
    const void* active = engine.scenes().active();
    // While the scenes hold no game manager, the second test repeats the walk on every call.
    if (active != activeScene_ || !scene_.game) {
        scene_ = GameScene::Find(engine);
        activeScene_ = active;
    }
    return scene_;
}

}  // namespace bs
