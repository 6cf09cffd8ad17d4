// What every screen and control does with its layout: find a widget of a given kind by name, give a
// button its press feedback, play an armature or particles at the centre of a node. Forms and
// controls reach these through their own members (Form::seek, BaseControl::seek, ...).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "eng/Ref.h"
#include "eng/ui/Widget.h"

namespace eng {
class Armature;
class FiniteTimeAction;
class Node;
class ParticleSystem;
class Ref;
class RenderTexture;
}  // namespace eng

namespace gui {

// Where a lookup was called from, filled in at the caller (a default argument) so that the
// assertion line names the screen's source, not this helper.
struct CallSite {
    constexpr CallSite(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                       int line = __builtin_LINE())
        : file(file), function(function), line(line) {}
    const char* file;
    const char* function;
    int line;
};

// The class's own name ("HomeForm"), without namespace or enclosing scope.
std::string className(const std::type_info& type);

// The layout file node belongs to: that of the nearest enclosing layout root ("" for none).
std::string layoutFileOf(const eng::Node* node);

// The widget called name below root. A missing one (or a null root) writes the assertion line for
// the caller and a line naming the screen, the layout file and the widget, and gives null.
eng::ui::Widget* seekNamed(std::string_view screen, eng::ui::Widget* root, const char* name,
                           const CallSite& where);
// The same when the widget is there but not of the kind the caller needs.
void reportWrongKind(std::string_view screen, eng::ui::Widget* root, const char* name,
                     const std::type_info& wanted, const CallSite& where);

template <class T>
T* seekAs(std::string_view screen, eng::ui::Widget* root, const char* name, const CallSite& where) {
    eng::ui::Widget* w = seekNamed(screen, root, name, where);
    if (!w) return nullptr;
    T* typed = dynamic_cast<T*>(w);
    if (!typed) reportWrongKind(screen, root, name, typeid(T), where);
    return typed;
}

// Told of every lookup through seekNamed while set: the layout file of the root ("" when the root is
// null), the name, and whether it was found. Lets a tool or a test learn what the screens ask for.
using LookupObserver = std::function<void(const std::string& layoutFile, const std::string& name, bool found)>;
void setLookupObserver(LookupObserver observer);

// The squash-and-stretch press motion (0.3 s), then `then` when given; it runs alongside the node's
// other actions.
void runPressMotion(eng::Node* node, eng::FiniteTimeAction* then = nullptr);
// A button's press feedback: the press motion (and sound 2 when soundOnPress) when the touch begins,
// its normal size back when it ends. True when the touch ended, the moment the caller acts.
bool pressFeedback(eng::Ref* sender, eng::ui::Widget::TouchEventType type, bool soundOnPress = false);

// A snapshot target: an opaque (RGB565) render texture of the window's size placed at the window's
// centre, as the screens' pictures and the photo use; null with the caller's assertion line.
eng::RenderTexture* windowRenderTexture(const CallSite& where = {});

// The armature of animation record aniId added to node at its centre, playing the record's
// movement; null when node is null or the record has no armature (the record lookup reports it).
eng::Armature* playArmatureAt(eng::Node* node, int aniId, int z = 0, int tag = -1);
// A one-shot particle system from file added to node at its centre, removed when it finishes; null
// (with the assertion line) when the file does not load.
eng::ParticleSystem* playParticlesAt(eng::Node* node, const char* file, int z = 0, int tag = -1);

// The camera button's white flash. Disables button; while a photo screen is open it enables it again
// and gives false. Otherwise plays the camera sound and adds to owner a white layer of the window's
// size at z-order 100 with the tag, which fades out in 0.3 s and 0.1 s later runs done (owner is
// kept alive until then). done removes the layer, opens the photo screen and enables the button.
bool startCameraFlash(eng::Node* owner, eng::Node* button, int tag, const std::function<void()>& done);

// The helpers above as members, so that forms and controls (which derive from this) call them
// unqualified: pressFeedback(sender, type), playArmatureAt(node, id), playParticlesAt(node, file).
// It also holds the nodes a form or control keeps pointers to: whatever becomes of their parents in
// the layout, they live as long as it does.
class Kit {
public:
    Kit(const Kit&) = delete;
    Kit& operator=(const Kit&) = delete;

protected:
    Kit() = default;
    ~Kit() = default;

    // Keeps node (may be null) alive for this object's life, and gives it back.
    template <class T>
    T* hold(T* node) const {
        if (node) holdRef(node);
        return node;
    }
    // Adds child to parent at z; without a parent (the lookup has said so) to fallback instead, so
    // that the child is still shown and takes touches. The child is held either way. False when it
    // went to the fallback (or nowhere: no fallback either).
    bool attach(eng::Node* parent, eng::Node* child, eng::Node* fallback, int z = 0) const;

    static bool pressFeedback(eng::Ref* sender, eng::ui::Widget::TouchEventType type, bool soundOnPress = false) {
        return gui::pressFeedback(sender, type, soundOnPress);
    }
    static eng::Armature* playArmatureAt(eng::Node* node, int aniId, int z = 0, int tag = -1) {
        return gui::playArmatureAt(node, aniId, z, tag);
    }
    static eng::ParticleSystem* playParticlesAt(eng::Node* node, const char* file, int z = 0, int tag = -1) {
        return gui::playParticlesAt(node, file, z, tag);
    }

private:
    void holdRef(eng::Ref* ref) const;
    mutable std::vector<eng::RefPtr<eng::Ref>> held_;
};

}  // namespace gui
