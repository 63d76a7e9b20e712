#include "views/DessineVue.h"

#include "views/ViewKinds.h"

namespace gvx {

void DessineVue(Canvas& canvas, TextesPanneau& panneau, int32_t kind) {
  if (const ViewKind* v = FindViewKind(kind)) v->draw(canvas, panneau);
}

}  // namespace gvx
