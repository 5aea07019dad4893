// GTK backend: the container of a top-level window's children, without a minimum size.
#include "backends/gtk/GtkFreeFixed.h"

namespace mc {
namespace {

// GObject casts an instance pointer to its parent type, so the GtkFixed part stays the first
// member.
struct FreeFixed {
  GtkFixed parent;
};

struct FreeFixedClass {
  GtkFixedClass parentClass;
};

GtkWidgetClass* g_fixedClass = nullptr;

// GtkFixed still measures its children; only the minimum is replaced. An answer of 800 minimum and
// 800 natural becomes 0 and 800.
void PreferredWidth(GtkWidget* widget, gint* minimum, gint* natural) {
  g_fixedClass->get_preferred_width(widget, minimum, natural);
  *minimum = 0;
}

void PreferredHeight(GtkWidget* widget, gint* minimum, gint* natural) {
  g_fixedClass->get_preferred_height(widget, minimum, natural);
  *minimum = 0;
}

void ClassInit(gpointer klass, gpointer) {
  // Set before the first instance exists, as the overrides call GtkFixed's own measuring through
  // it.
  g_fixedClass = GTK_WIDGET_CLASS(g_type_class_peek_parent(klass));
  GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(klass);
  widgetClass->get_preferred_width = PreferredWidth;
  widgetClass->get_preferred_height = PreferredHeight;
}

GType FreeFixedType() {
  // The static registers the type once: GObject refuses a second type of the same name.
  static const GType type = g_type_register_static_simple(GTK_TYPE_FIXED, "McFreeFixed", sizeof(FreeFixedClass),
                                                          ClassInit, sizeof(FreeFixed), nullptr, GTypeFlags(0));
  return type;
}

}  // namespace

GtkWidget* FreeFixedNew() { return GTK_WIDGET(g_object_new(FreeFixedType(), nullptr)); }

}  // namespace mc
