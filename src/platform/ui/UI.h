// The UI module's public header (namespace eng::ui): rect elements on GameObjects, images and
// texts, buttons and press areas, scroll lists and grids, pointer dispatch, layouts from JSON and
// the draw list.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutBinder.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/LayoutValues.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"
#include "platform/ui/TreeSearch.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UISystem.h"
