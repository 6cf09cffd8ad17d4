/*
 * Ties each gameplay window id to a function that builds its screen. Most makers ignore their
 * arguments and come from one template; the photo and tooth picker makers each pass one field of
 * the arguments on to the screen they build.
 */
#include "GUI/Game/GameScreens.h"

#include "GUI/Game/Drawing/DrawForm.h"
#include "GUI/Game/Drawing/TuAnSelectForm.h"
#include "GUI/Game/Drawing/YanseSelectForm.h"
#include "GUI/Game/Finish/PhotoForm.h"
#include "GUI/Game/Finish/WellDoneForm.h"
#include "GUI/Game/Shared/PickerForm.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Treatment/YaSelectForm.h"
#include "GUI/UIFactory.h"

namespace {

using Args = FormArgs;

// Each pair of type and id yields a separate function with the signature of a maker, so no state
// has to be captured.
template <class T, WINDOW_ID Id>
Form* plain(const Args&) {
    return UIFactory::makeForm<T>(Id);
}

Form* photo(const Args& a) { return UIFactory::makeForm<PhotoForm>(WINDOW_PHOTO, a.source); }
Form* toothPicker(const Args& a) { return UIFactory::makeForm<YaSelectForm>(WINDOW_YA_SELECT, a.index); }

}  // namespace

void registerGameScreens(UIFactory& factory) {
    // The id stands twice in such a line, as the key and as the value handed to makeForm; both
    // must name the same window.
    factory.setMaker(WINDOW_GAME, plain<GameForm, WINDOW_GAME>);
    factory.setMaker(WINDOW_INSIDE, plain<InsideForm, WINDOW_INSIDE>);
    factory.setMaker(WINDOW_YA_SELECT, toothPicker);
    factory.setMaker(WINDOW_DRAW, plain<DrawForm, WINDOW_DRAW>);
    factory.setMaker(WINDOW_TUAN_SELECT, plain<TuAnSelectForm, WINDOW_TUAN_SELECT>);
    factory.setMaker(WINDOW_YANSE_SELECT, plain<YanseSelectForm, WINDOW_YANSE_SELECT>);
    factory.setMaker(WINDOW_ADORN, plain<AdornForm, WINDOW_ADORN>);
    factory.setMaker(WINDOW_BRUSH, plain<BrushForm, WINDOW_BRUSH>);
    factory.setMaker(WINDOW_PICTURE, plain<PictureForm, WINDOW_PICTURE>);
    factory.setMaker(WINDOW_PHOTO, photo);
    factory.setMaker(WINDOW_WELL_DONE, plain<WellDoneForm, WINDOW_WELL_DONE>);
}
