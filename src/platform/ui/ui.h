#pragma once
// Screen-space UI: canvases, rectangle layout, images, text, buttons, groups, and the UI system.
//
// UI space is logical screen pixels with the origin at the bottom-left, like the pointer; the
// drawing converts to the surface's top-left origin. Layout is computed whenever it is drawn or
// hit-tested, so moving, resizing or scaling an element takes effect at once.
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/focus_scope.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
