// The client's entry point: the real desktop platform and the application object.
#include <cstdio>

#include "app/LauncherApp.h"
#include "platform/DesktopInstance.h"
#include "platform/DesktopPlatform.h"
#include "platform/Timeline.h"
#include "res/Texts.h"
#include "update/VersionOption.h"

int main(int argc, char** argv) {
  mc::TimelineMark("main");
  // The version answer needs no display: a self-update asks it of a downloaded program.
  if (const std::optional<int> answered = mc::AnswerVersionOptionIfAsked(argc, argv)) return *answered;
  auto platform = mc::CreateDesktopPlatform();
  if (!platform) {
    std::fprintf(stderr, "microclient: cannot open the display\n");
    return 1;
  }
  mc::TimelineMark("platform ready");
  // One copy at a time keeps the pages' stored data: a second one shows the first and ends.
  const std::unique_ptr<mc::DesktopInstance> instance =
      mc::ClaimDesktopInstance(*platform, mc::text::Gbk(mc::text::kAnotherCopyRuns));
  if (!instance) return 0;
  mc::LauncherApp app(*platform);
  return app.InitInstance();
}
