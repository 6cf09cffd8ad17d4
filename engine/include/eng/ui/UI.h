// Every widget header at once.
#pragma once
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/Layout.h"
#include "eng/ui/LayoutReader.h"
#include "eng/ui/LoadingBar.h"
#include "eng/ui/ScrollView.h"
#include "eng/ui/Slider.h"
#include "eng/ui/Text.h"
#include "eng/ui/Timeline.h"
#include "eng/ui/Widget.h"
