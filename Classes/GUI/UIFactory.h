// The window factory: one creation operation per form. Each refuses an id that is already
// registered, runs the form's creation step and hands the form to the autorelease pool; the caller
// adds it to a parent. It also shows message boxes. It makes the front-end screens itself; the
// gameplay screens, which sit above this folder, are made by makers the game registers at launch.
#pragma once
#include <utility>

#include "GUI/Form.h"
#include "GUI/MessageBoxDefine.h"
#include "GUI/UIManager.h"
#include "Orb/Singleton.h"
#include "eng/Ref.h"

// What a registered maker is given: the tooth a tooth picker opens for, the screen a photo is taken of.
struct FormArgs {
    int index = 0;
    Form* source = nullptr;
};

class UIFactory : public orb::Singleton<UIFactory, eng::Ref> {
public:
    UIFactory() = default;

    using FormMaker = Form* (*)(const FormArgs& args);
    // Makes the forms of id with maker from now on (null: forms of id are not made).
    void setMaker(WINDOW_ID id, FormMaker maker);
    // A form of id by its registered maker; null when none is registered.
    Form* make(WINDOW_ID id, const FormArgs& args = {});

    // Each returns null when a form of its id is registered, or when the form's creation step
    // fails, or while that screen has no maker.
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

private:
    FormMaker makers_[WINDOW_COUNT] = {nullptr};
};
