#include "shell/ui/appwindows.h"

#include "compose/ui/composeframe.h"
#include "compose/ui/listframe.h"
#include "compose/ui/listview.h"
#include "review/ui/questframe.h"
#include "review/ui/throughframe.h"
#include "shell/ui/kadroapp.h"

void RegisterAppWindows(CKadroApp& app)
{
    // One line per window kind, for example:
    //   app.SetWindowKind(TemplateList, [] { return new CVokMDIC; },
    //                     [](QWidget* parent) { return new CVokView(parent); });
    // A kind a caller entered before start-up is kept.
    // The frames make their views themselves.
    if (!app.HasWindowKind(TemplateCompose))
        app.SetWindowKind(TemplateCompose, [] { return new CKadroMDIC; }, nullptr);
    if (!app.HasWindowKind(TemplateReview))
        app.SetWindowKind(TemplateReview, [] { return new CQuestMDIC; }, nullptr);
    if (!app.HasWindowKind(TemplateSlideshow))
        app.SetWindowKind(TemplateSlideshow, [] { return new CThroughMDI; }, nullptr);
    if (!app.HasWindowKind(TemplateList))
        app.SetWindowKind(TemplateList, [] { return new CVokMDIC; },
                          [](QWidget* parent) -> CView* { return new CVokView(parent); });
}
