/*
 * Draws a view by handing the canvas and panel to its row's own draw function.
 */
#include "views/DessineVue.h"

#include "views/ViewKinds.h"

namespace gvx {

void DessineVue(Canvas& canvas, TextesPanneau& panneau, const ViewKind& view) { view.draw(canvas, panneau); }

}  // namespace gvx
