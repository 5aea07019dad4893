// No include guard: included again after each header that may bring windows.h back in.
//
// windows.h defines these names as macros for their ANSI or wide forms. The program's own
// classes have members of the same names (Window::GetWindowText, Platform::PostMessage, …): a
// file that includes windows.h, directly or through a library, and then uses those members
// includes this header after it. It calls the system's functions by their W names.
#undef DeleteFile
#undef DrawText
#undef FindWindow
#undef GetWindowText
#undef MessageBox
#undef PostMessage
#undef SetCurrentDirectory
#undef SetWindowText
#undef TextOut
