#pragma once

#include <string>
#include <string_view>

namespace mc::text {

// The program's own message texts and captions, in UTF-8 here; Gbk() gives the bytes the
// program shows, since every 8-bit text inside the program is GBK.
inline constexpr std::string_view kCaptionStartFailed = "启动失败";
inline constexpr std::string_view kCaptionStartWarning = "启动警告";
inline constexpr std::string_view kCreateMapFileFailed = "CreateMapFile fail";
inline constexpr std::string_view kNoAppendedPackage =
    "没有附加配置文件,调试模式下使用本地读取,要关闭本地调式模式，请关闭宏 USE_LOCAL_FILE";
inline constexpr std::string_view kNoConfigZip = "未找到config.zip文件";
inline constexpr std::string_view kNowUsing = "当前使用：%s";
inline constexpr std::string_view kOpenZipFailed = "OpenZip失败";
inline constexpr std::string_view kReadIniFailed = "读取ini文件失败";
inline constexpr std::string_view kLoadIniFailed = "装载ini文件失败";
inline constexpr std::string_view kReadImageFailed = "读取图片失败";
// Shown when the network stack cannot be started; the caption is the program's display name.
inline constexpr std::string_view kNetworkStartFailed = "网络组件初始化失败，程序无法启动。";

// Tooltips of the game window's fixed buttons and of the account bar's buttons.
inline constexpr std::string_view kAccountBarToggleTip = "显示/隐藏";
inline constexpr std::string_view kChatButtonTip = "客服专员";
inline constexpr std::string_view kLogoutTip = "注销";
inline constexpr std::string_view kChangeServerTip = "换服";
// The chat window: its close button's tooltip, and what its title says after the agent's name.
inline constexpr std::string_view kChatCloseTip = "关闭";
inline constexpr std::string_view kChatTitleSuffix = "正在和您通话";
// The page shown in a browser in place of a page whose process ended.
inline constexpr std::string_view kPageEndedHeading = "页面已停止运行";
inline constexpr std::string_view kPageEndedDetail = "显示此页面的进程意外结束了。点击此处重新载入。";
// The page shown in a browser in place of a page that could not be loaded.
inline constexpr std::string_view kLoadFailedHeading = "无法连接到服务器";
inline constexpr std::string_view kLoadFailedDetail =
    "请检查网络连接。服务器恢复后页面将自动重新载入，也可点击此处立即重试。";
// The server name when the account service names none.
inline constexpr std::string_view kServerNameNotFound = "not find name";
// Shown by a second copy of the program, which ends, while the first one runs on; the caption
// is the program's display name.
inline constexpr std::string_view kAnotherCopyRuns = "游戏已经在运行，不能同时打开两个。请使用已经打开的游戏窗口。";

// Shown when the update server offers a newer version but the program's folder is not the
// player's to change (a package installed it for every user): the program stays as it is. The
// placeholders are the new version, the installed one and the program's folder.
inline constexpr std::string_view kUpdateNeedsReinstall =
    "发现新版本 %s（当前版本 %s）。\n\n"
    "本程序安装在 %s，当前用户不能修改这个文件夹，所以不能自动更新；已安装的程序没有任何改动。\n\n"
    "获取新版本：请从游戏官网下载新版本的安装包，用系统的软件安装工具安装"
    "（或在终端中运行 sudo apt install ./安装包文件名.deb），也可以请这台电脑的管理员更新。";

std::string Gbk(std::string_view utf8);

}  // namespace mc::text
