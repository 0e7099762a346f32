#include <cstdio>

#include "app/app_info.h"
#include "engine/scene.h"

int main(int argc, char** argv) {
  engine::Scene scene;
  scene.Tick(1.0f / 60.0f);
  std::printf("%s\n", app::GameTitle);
  return 0;
}
