#pragma once

namespace mc {

struct Configuration;
class UpdateWorker;

// What the launcher windows need of the program's shared state: the configuration, and the
// update worker that runs the check the launcher starts (it goes on after the launcher closes).
struct LauncherContext {
  const Configuration& config;
  UpdateWorker& updateWorker;
};

}  // namespace mc
