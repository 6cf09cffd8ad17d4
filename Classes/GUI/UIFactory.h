// The window factory: one creation operation per form. Each refuses an id that is already
// registered, runs the form's creation step and hands the form to the autorelease pool; the caller
// adds it to a parent. It also shows message boxes.
#pragma once
#include <utility>

#include "GUI/Form.h"
#include "GUI/MessageBoxDefine.h"
#include "GUI/UIManager.h"
#include "Orb/Singleton.h"
#include "eng/Ref.h"

class UIFactory : public orb::Singleton<UIFactory, eng::Ref> {
public:
    UIFactory() = default;

    // Each returns null when a form of its id is registered, or when the form's creation step
    // fails, or while that screen is not part of the game yet.
    Form* showLogoForm();
    Form* showHomeForm();
    Form* showSelectForm();
    Form* showModeSelectForm();
    Form* showGameForm();
    Form* showDrawForm();
    Form* showPhotoForm(Form* source);
    Form* showInsideForm();
    Form* showTuanSelectForm();
    Form* showYanseSelectForm();
    Form* showYaSelectForm(int index);
    Form* showAdornForm();
    Form* showBrushForm();
    Form* showPictureForm();
    Form* showWellDoneForm();
    Form* showNativeAdForm();

    // Adds form over what the running scene shows (the scene about to run while none runs yet) at
    // zOrder; with neither, the pool frees it.
    static void presentOnTop(Form* form, int zOrder);

    // Makes the one-button (type 0) or two-button box and adds it to the running scene at z-order 200.
    // Shown even when another box is open.
    void showMessgeBox(MessageBoxArg& arg);

    // The shared creation steps: refuse a registered id, construct T(args...), run its creation
    // step, autorelease. The form's constructor must register it under id.
    template <class T, class... Args>
    static T* makeForm(WINDOW_ID id, Args&&... args) {
        if (UIManager::getInstance()->findForm(id)) return nullptr;
        T* form = new T(std::forward<Args>(args)...);
        if (!form->init()) {
            form->release();
            return nullptr;
        }
        form->autorelease();
        return form;
    }
};
