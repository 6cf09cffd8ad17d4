#include "GUI/UIFactory.h"

#include "GUI/Dialog_Yes.h"
#include "GUI/Dialog_YesNo.h"
#include "GUI/Game/Drawing/DrawForm.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Finish/PhotoForm.h"
#include "GUI/Game/Shared/PickerForm.h"
#include "GUI/Game/Drawing/TuAnSelectForm.h"
#include "GUI/Game/Finish/WellDoneForm.h"
#include "GUI/Game/Treatment/YaSelectForm.h"
#include "GUI/Game/Drawing/YanseSelectForm.h"
#include "GUI/HomeForm.h"
#include "GUI/LogoForm.h"
#include "GUI/ModeSelectForm.h"
#include "GUI/NativeAdForm.h"
#include "GUI/SelectForm.h"
#include "eng/Director.h"
#include "eng/Scene.h"

Form* UIFactory::showLogoForm() { return makeForm<LogoForm>(WINDOW_LOGO); }
Form* UIFactory::showHomeForm() { return makeForm<HomeForm>(WINDOW_HOME); }
Form* UIFactory::showSelectForm() { return makeForm<SelectForm>(WINDOW_SELECT); }
Form* UIFactory::showModeSelectForm() { return makeForm<ModeSelectForm>(WINDOW_MODE_SELECT); }
Form* UIFactory::showGameForm() { return makeForm<GameForm>(WINDOW_GAME); }
Form* UIFactory::showDrawForm() { return makeForm<DrawForm>(WINDOW_DRAW); }
Form* UIFactory::showPhotoForm(Form* source) { return makeForm<PhotoForm>(WINDOW_PHOTO, source); }
Form* UIFactory::showInsideForm() { return makeForm<InsideForm>(WINDOW_INSIDE); }
Form* UIFactory::showTuanSelectForm() { return makeForm<TuAnSelectForm>(WINDOW_TUAN_SELECT); }
Form* UIFactory::showYanseSelectForm() { return makeForm<YanseSelectForm>(WINDOW_YANSE_SELECT); }
Form* UIFactory::showYaSelectForm(int index) { return makeForm<YaSelectForm>(WINDOW_YA_SELECT, index); }
Form* UIFactory::showAdornForm() { return makeForm<AdornForm>(WINDOW_ADORN); }
Form* UIFactory::showBrushForm() { return makeForm<BrushForm>(WINDOW_BRUSH); }
Form* UIFactory::showPictureForm() { return makeForm<PictureForm>(WINDOW_PICTURE); }
Form* UIFactory::showWellDoneForm() { return makeForm<WellDoneForm>(WINDOW_WELL_DONE); }
Form* UIFactory::showNativeAdForm() { return makeForm<NativeAdForm>(WINDOW_NATIVE_AD); }

void UIFactory::showMessgeBox(MessageBoxArg& arg) {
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
    box->setAsking(arg.face, arg.destination);
    if (!box->init()) {
        box->release();
        return;
    }
    box->autorelease();
    presentOnTop(box, 200);
}

void UIFactory::presentOnTop(Form* form, int zOrder) {
    if (!form) return;
    auto* director = eng::Director::getInstance();
    eng::Scene* running = director->getRunningScene() ? director->getRunningScene() : director->getNextScene();
    if (running) running->addChild(form, zOrder);
}
