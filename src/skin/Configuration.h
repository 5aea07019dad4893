#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/MappedFile.h"
#include "skin/ZipArchive.h"

namespace mc {

class IniFile;
class PictureBudget;

// Texts are GBK bytes, already cut to their field's width less one byte (the width counts the
// terminating zero of a fixed field); numbers are signed 32-bit.
struct LinkEntry {
  std::string url;
  int32_t x = 0, y = 0, width = 0, height = 0, type = 0;
};

struct PictureEntry {
  int32_t x = 0, y = 0, width = 0, height = 0, interval = 0, count = 0;
};

struct GameButtonEntry {
  int32_t x = 0, y = 0, type = 0, image = 0, color = 0, shortCut = 0;
  std::string title, url, tips;
};

struct MenuEntry {
  std::string title;
  int32_t type = 0, shortCut = 0;
};

// Everything of config/cg.txt, and the open skin package it came from. Filled once at start-up,
// read-only afterwards.
struct Configuration {
  Configuration();
  ~Configuration();
  Configuration(const Configuration&) = delete;
  Configuration& operator=(const Configuration&) = delete;

  std::unique_ptr<IniFile> ini;
  std::unique_ptr<MappedFile> executable;  // the mapping the package is read from, if appended
  std::unique_ptr<ZipArchive> package;
  // What the package's pictures may cost decoded, charged as windows load them.
  std::unique_ptr<PictureBudget> pictureBudget;

  int32_t linkCount = 0, menuCount = 0, picCount = 0, gameButtonCount = 0;
  std::string gameheader;
  std::vector<LinkEntry> links;
  std::vector<PictureEntry> pictures;
  std::vector<GameButtonEntry> gameButtons;
  int32_t top = 0, left = 0, right = 0, bottom = 0;
  int32_t topLeftImage = 0, topRightImage = 0, bottomLeftImage = 0, bottomRight = 0, topImage = 0, leftImage = 0;
  int32_t logx = 0, logy = 0, titlex = 0, titley = 0, loginDescX = 0, loginDescY = 0, loginBtnX = 0, loginBtnY = 0;
  std::string loginUrl, loginMd5, sp;
  int32_t titleWidth = 0, titleHeight = 0, htmlHeadHeight = 0;
  std::string title, shortcutName, firstUrl, loginDesc;
  std::string notityTitle, notifyCloseTitle, clearFlashTitle, clearFlashMsg;
  std::string versionUrl, exeUrl;
  int32_t port = 0;
  std::string server, version, closeMsg;
  int32_t titleColor = 0, loginCenterColor = 0, minGameWidth = 0, minGameHeight = 0;
  std::vector<MenuEntry> menus;
  std::vector<int32_t> edgeImages;
};

}  // namespace mc
