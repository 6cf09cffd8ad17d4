/*
 * Creates forms by window id and puts up message boxes. Forms whose classes are included here are
 * built directly through makeForm; the others come from makers_, a table filled through setMaker,
 * so their maker has to be registered before the matching show method is called.
 */
#include "GUI/UIFactory.h"

#include "GUI/Dialog_Yes.h"
#include "GUI/Dialog_YesNo.h"
#include "GUI/HomeForm.h"
#include "GUI/LogoForm.h"
#include "GUI/ModeSelectForm.h"
#include "GUI/NativeAdForm.h"
#include "GUI/Navigator.h"
#include "GUI/SelectForm.h"

Form* UIFactory::showLogoForm() { return makeForm<LogoForm>(WINDOW_LOGO); }
Form* UIFactory::showHomeForm() { return makeForm<HomeForm>(WINDOW_HOME); }
Form* UIFactory::showSelectForm() { return makeForm<SelectForm>(WINDOW_SELECT); }
Form* UIFactory::showModeSelectForm() { return makeForm<ModeSelectForm>(WINDOW_MODE_SELECT); }
Form* UIFactory::showGameForm() { return make(WINDOW_GAME); }
Form* UIFactory::showDrawForm() { return make(WINDOW_DRAW); }
Form* UIFactory::showPhotoForm(Form* source) { return make(WINDOW_PHOTO, {.source = source}); }
Form* UIFactory::showInsideForm() { return make(WINDOW_INSIDE); }
Form* UIFactory::showTuanSelectForm() { return make(WINDOW_TUAN_SELECT); }
Form* UIFactory::showYanseSelectForm() { return make(WINDOW_YANSE_SELECT); }
Form* UIFactory::showYaSelectForm(int index) { return make(WINDOW_YA_SELECT, {.index = index}); }
Form* UIFactory::showAdornForm() { return make(WINDOW_ADORN); }
Form* UIFactory::showBrushForm() { return make(WINDOW_BRUSH); }
Form* UIFactory::showPictureForm() { return make(WINDOW_PICTURE); }
Form* UIFactory::showWellDoneForm() { return make(WINDOW_WELL_DONE); }
Form* UIFactory::showNativeAdForm() { return makeForm<NativeAdForm>(WINDOW_NATIVE_AD); }

// An id outside the table is ignored, and a later maker replaces the earlier one.
void UIFactory::setMaker(WINDOW_ID id, FormMaker maker) {
    if (id > WINDOW_NONE && id < WINDOW_COUNT) makers_[id] = maker;
}

// Gives null for an id out of range or without a maker, so callers must check the form.
Form* UIFactory::make(WINDOW_ID id, const FormArgs& args) {
    if (id <= WINDOW_NONE || id >= WINDOW_COUNT || !makers_[id]) return nullptr;
    return makers_[id](args);
}

void UIFactory::showMessgeBox(MessageBoxArg& arg) {
    // Static, so the reference to the empty handler stays valid after this call returns.
    static const AlertHandler kNobody;
    const AlertHandler& handler = arg.handler ? *arg.handler : kNobody;
    std::string text = arg.text;
    DialogBase* box = nullptr;
    if (arg.type != MT_YES) {
        box = new Dialog_YesNo(text, handler);
    } else {
        box = new Dialog_Yes(text, handler);
    }
    box->setIcon(arg.icon);
    // The box is not in the autorelease pool yet, so a failed init must release it here;
    // autorelease follows only on success.
    if (!box->init()) {
        box->release();
        return;
    }
    box->autorelease();
    navigator().present(box, 200);
}
