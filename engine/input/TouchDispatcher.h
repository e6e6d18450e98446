#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Key.h"
#include "engine/input/KeyboardFocus.h"
#include "engine/input/Touch.h"

#include <map>
#include <vector>

namespace stagekit {

class Layer;
class Menu;
class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Queues touches, back-key and keyboard presses from the host and delivers them
// at the start of the next frame: touches to menus first (topmost first in
// drawing order), the rest to every touch-enabled layer of the running scene;
// keys to every layer with the keypad enabled, as the back key goes. A command
// key no layer takes moves or presses the keyboard focus; Escape left alone is
// the back key. A menu opened while a frame's events are delivered takes none
// of that frame's touches (they were made before it showed). During a scene
// transition touches and keys are dropped, but a back key is held and
// delivered once the incoming scene has taken over: one back however many
// presses (back or Esc) the transition saw.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    // Window pixels (y down), mapped to design points by the exact-fit rule.
    void queueTouch(TouchPhase phase, int id, float windowX, float windowY);
    // Design points (y up): the automation driver speaks these.
    void queueTouchInDesign(TouchPhase phase, int id, Vec2 design);
    void queueBackKey();
    void queueKey(Key key);
    void deliverQueued();
    void dropQueued() { queue_.clear(); }

    void addTouchLayer(Layer* layer);
    void removeTouchLayer(Layer* layer);
    void addKeypadLayer(Layer* layer);
    void removeKeypadLayer(Layer* layer);
    const std::vector<Layer*>& touchLayers() const { return touchLayers_; }
    const std::vector<Layer*>& keypadLayers() const { return keypadLayers_; }
    // Forget every finger (a scene change or going to the background).
    void cancelAll();
    // The menu a finger at this design point would reach on the running scene.
    Menu* menuAt(Vec2 design);
    KeyboardFocus& focus() { return focus_; }

private:
    enum class EventKind { Touch, Back, Key };
    struct Event {
        TouchPhase phase;
        int id;
        Vec2 design;
        EventKind kind = EventKind::Touch;
        Key key = Key::Digit0;
        bool held = false;  // the one back kept through a scene transition
    };
    static bool isBackPress(const Event& e);
    void deliverTouch(const Event& e);
    void deliverKey(Key key);
    // A key's press: down and up at one point in the same frame, as a quick tap.
    void tapNow(Vec2 design);
    // Calls `press` on every keypad layer still registered when its turn comes.
    template <typename Press>
    void deliverToKeypadLayers(Press press);
    Menu* menuClaiming(Node* root, Vec2 p);
    // The menus up when this frame's events began to be delivered; null
    // outside a delivery of several. A menu opened since (a popup a first
    // finger opened) takes no touch of the same frame: the child never saw it.
    void noteMenus(Node* root);
    bool openedThisFrame(const Menu* menu) const;
    std::vector<WeakRef<Menu>> menusUp_;
    bool noting_ = false;

    struct Finger {
        RefPtr<Touch> touch;
        WeakRef<Menu> menu;  // the menu that claimed it
        bool claimed = false;
    };
    std::vector<Event> queue_;
    std::map<int, Finger> fingers_;
    std::vector<Layer*> touchLayers_;
    std::vector<Layer*> keypadLayers_;
    KeyboardFocus focus_;
};

} // namespace stagekit
