// Numbers that the application code keeps from the Windows interfaces it was designed
// against. They cross the platform layer unchanged, so each is kept once, here.
#pragma once

#include <cstdint>

namespace platform
{

// Message box types: the low four bits choose the buttons, the next four the icon.
namespace BoxType
{
constexpr int Ok = 0x0;
constexpr int OkCancel = 0x1;
constexpr int AbortRetryIgnore = 0x2;
constexpr int YesNoCancel = 0x3;
constexpr int YesNo = 0x4;
constexpr int RetryCancel = 0x5;
constexpr int ButtonsMask = 0xF;
constexpr int IconError = 0x10;
constexpr int IconQuestion = 0x20;
constexpr int IconWarning = 0x30;
constexpr int IconInformation = 0x40;
constexpr int IconMask = 0xF0;
} // namespace BoxType

// Message box answers.
namespace BoxAnswer
{
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace BoxAnswer

// Types of settings values; they are recorded with the values and must not change.
namespace RegType
{
constexpr uint32_t Sz = 1;     // text, usually with its terminating zero
constexpr uint32_t Binary = 3; // raw bytes
constexpr uint32_t Dword = 4;  // 32-bit little-endian number
} // namespace RegType

// Window messages: what the desktop tells a window, as the window procedure numbers it.
namespace WindowMessage
{
constexpr uint32_t Create = 0x0001;     // the window was made
constexpr uint32_t Move = 0x0003;       // lParam: the client area's new place, x low, y high
constexpr uint32_t Size = 0x0005;       // wParam: a SizeKind; lParam: client width low, height high
constexpr uint32_t Paint = 0x000F;      // the window must be drawn again
constexpr uint32_t Close = 0x0010;      // the user asked to close the window
constexpr uint32_t EndSession = 0x0016; // the user's session ends: the program must end too
constexpr uint32_t SysColorChange = 0x0015;
constexpr uint32_t ActivateApp = 0x001C; // wParam: 1 when the program became active, 0 when not
constexpr uint32_t SetCursor = 0x0020;   // the mouse came over the window: it shows its cursor
constexpr uint32_t DisplayChange = 0x007E;
constexpr uint32_t KeyDown = 0x0100; // wParam: the virtual key
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;       // wParam: a UTF-16 code unit
constexpr uint32_t SysKeyDown = 0x0104; // a key pressed while Alt is held (and Alt itself)
constexpr uint32_t SysKeyUp = 0x0105;
constexpr uint32_t SysChar = 0x0106; // a character typed while Alt is held
constexpr uint32_t Timer = 0x0113;   // wParam: the timer's id
// Mouse messages: lParam holds the client position, x in the low and y in the high
// signed 16 bits; wParam the MouseKey bits held.
constexpr uint32_t MouseMove = 0x0200;
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t LButtonDblClk = 0x0203; // the second press of a double click
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
constexpr uint32_t RButtonDblClk = 0x0206;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uint32_t MButtonUp = 0x0208;
constexpr uint32_t MButtonDblClk = 0x0209;
// wParam: the signed wheel distance in the high 16 bits (120 a notch), MouseKey bits in
// the low; lParam: the desktop position.
constexpr uint32_t MouseWheel = 0x020A;
// Messages registered by name take ids from here on; the program registers one, the
// notification a second copy sends to the running one.
constexpr uint32_t RegisteredFirst = 0xC000;
} // namespace WindowMessage

// wParam of WindowMessage::Size.
namespace SizeKind
{
constexpr uintptr_t Restored = 0;
constexpr uintptr_t Minimized = 1;
constexpr uintptr_t Maximized = 2;
} // namespace SizeKind

// wParam bits of the mouse messages: the buttons and keys held.
namespace MouseKey
{
constexpr uintptr_t LButton = 0x01;
constexpr uintptr_t RButton = 0x02;
constexpr uintptr_t Shift = 0x04;
constexpr uintptr_t Control = 0x08;
constexpr uintptr_t MButton = 0x10;
} // namespace MouseKey

// The wheel distance of one notch in WindowMessage::MouseWheel.
constexpr int kWheelDelta = 120;

// Virtual-key codes of the keyboard messages. Letters and digits are their upper-case
// characters ('A' 65 .. 'Z' 90, '0' 48 .. '9' 57); both Shift keys are Shift, and so on.
namespace VirtualKey
{
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Menu = 0x12; // Alt
constexpr int Pause = 0x13;
constexpr int Capital = 0x14; // Caps Lock
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int Prior = 0x21; // Page Up
constexpr int Next = 0x22;  // Page Down
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Snapshot = 0x2C; // Print Screen
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int LeftWindows = 0x5B;
constexpr int RightWindows = 0x5C;
constexpr int Apps = 0x5D;    // the menu key
constexpr int Numpad0 = 0x60; // .. Numpad9 0x69
constexpr int Multiply = 0x6A;
constexpr int Add = 0x6B;
constexpr int Subtract = 0x6D;
constexpr int Decimal = 0x6E;
constexpr int Divide = 0x6F;
constexpr int F1 = 0x70; // .. F24 0x87
constexpr int F4 = 0x73;
constexpr int NumLock = 0x90;
constexpr int Scroll = 0x91;
// The punctuation keys, named by their place on a US keyboard.
constexpr int Semicolon = 0xBA;
constexpr int Plus = 0xBB; // the = and + key
constexpr int Comma = 0xBC;
constexpr int Minus = 0xBD;
constexpr int Period = 0xBE;
constexpr int Slash = 0xBF;
constexpr int Grave = 0xC0;
constexpr int LeftBracket = 0xDB;
constexpr int Backslash = 0xDC;
constexpr int RightBracket = 0xDD;
constexpr int Apostrophe = 0xDE;
constexpr int NonUsBackslash = 0xE2; // the extra key beside the left Shift
} // namespace VirtualKey

// Attribute bits of file search results.
namespace FileAttribute
{
constexpr uint32_t Directory = 0x10;
constexpr uint32_t Normal = 0x80; // a plain file with no other attribute
} // namespace FileAttribute

// Results of the display device and its surfaces, with the numbers the display code was
// written against: zero is success, every failure is negative, as its checks expect.
using HResult = int32_t;

namespace DisplayResult
{
// Display-driver results are 0x8876xxxx: facility 0x876 with the driver's own code.
constexpr HResult FromCode(uint32_t code)
{
    return static_cast<HResult>(0x88760000u | code);
}

constexpr HResult Ok = 0;
// Generic failure (E_FAIL).
constexpr HResult Generic = static_cast<HResult>(0x80004005u);
// The operation is not supported (E_NOTIMPL); also a monitor that reports no frequency.
constexpr HResult Unsupported = static_cast<HResult>(0x80004001u);
// An argument is invalid (E_INVALIDARG).
constexpr HResult InvalidParams = static_cast<HResult>(0x80070057u);
// System memory could not be allocated (E_OUTOFMEMORY).
constexpr HResult OutOfMemory = static_cast<HResult>(0x8007000Eu);
// The capability bits of a surface request contradict each other.
constexpr HResult InvalidCaps = FromCode(100);
// The display cannot show the requested mode.
constexpr HResult InvalidMode = FromCode(120);
// The pixel format is not one the operation can use.
constexpr HResult InvalidPixelFormat = FromCode(145);
// A rectangle lies outside its surface or is empty.
constexpr HResult InvalidRect = FromCode(150);
// A primary surface was asked for before any cooperative level was set.
constexpr HResult NoCooperativeLevelSet = FromCode(212);
// The surface has no source colour key (asked for, or needed by a keyed blit).
constexpr HResult NoColorKey = FromCode(215);
// The operation needs the exclusive full-screen cooperative level.
constexpr HResult NoExclusiveMode = FromCode(225);
// The surface has no attached surface of the kind asked for.
constexpr HResult NotFound = FromCode(255);
// There is not enough display memory left for a video-memory surface.
constexpr HResult OutOfVideoMemory = FromCode(380);
// The surface is locked: it cannot be blitted, flipped or locked again.
constexpr HResult SurfaceBusy = FromCode(430);
// The surface's memory was taken away; only Restore brings it back (without its pixels).
constexpr HResult SurfaceLost = FromCode(450);
// A surface dimension exceeds what the display can hold.
constexpr HResult TooBigHeight = FromCode(470);
constexpr HResult TooBigWidth = FromCode(490);
// The display hardware or its driver is not present.
constexpr HResult NoDirectDrawHw = FromCode(563);
// A second primary surface while one exists.
constexpr HResult PrimarySurfaceAlreadyExists = FromCode(564);
// Another application holds the display exclusively.
constexpr HResult ExclusiveModeAlreadySet = FromCode(581);
// Flip on a surface that is not a flipping primary.
constexpr HResult NotFlippable = FromCode(582);
// Unlock of a surface that is not locked.
constexpr HResult NotLocked = FromCode(584);
} // namespace DisplayResult

// The system's own results that the display, 3-D and sound interfaces return as well.
namespace SystemResult
{
// The object does not offer the interface asked for (E_NOINTERFACE).
constexpr HResult NoInterface = static_cast<HResult>(0x80004002u);
// The object cannot be part of an aggregate (CLASS_E_NOAGGREGATION).
constexpr HResult NoAggregation = static_cast<HResult>(0x80040110u);
// The component library was not initialised (CO_E_NOTINITIALIZED).
constexpr HResult NotInitialized = static_cast<HResult>(0x800401F0u);
} // namespace SystemResult

// Sound-driver results are 0x8878xxxx: facility 0x878 with the driver's own code.
namespace SoundResult
{
constexpr HResult FromCode(uint32_t code)
{
    return static_cast<HResult>(0x88780000u | code);
}
} // namespace SoundResult

// A result with the symbolic name its interface gives it, for failure reports.
struct ResultName
{
    HResult code;
    const char* name;
};

// The names by which display failures are reported: every DirectDraw (DDERR_) and
// Direct3D (D3DERR_) result the display code can meet, with their driver codes, the
// sound results (DSERR_), and the system results they share, each under one name.
inline constexpr ResultName kDirectXResultNames[] = {
    // Shared with the system's own results.
    {DisplayResult::Unsupported, "DDERR_UNSUPPORTED"},
    {SystemResult::NoInterface, "DSERR_NOINTERFACE"},
    {DisplayResult::Generic, "DSERR_GENERIC"},
    {SystemResult::NoAggregation, "DSERR_NOAGGREGATION"},
    {SystemResult::NotInitialized, "DDERR_NOTINITIALIZED"},
    {DisplayResult::InvalidParams, "DDERR_INVALIDPARAMS"},
    {DisplayResult::OutOfMemory, "E_OUTOFMEMORY"},
    // The display driver.
    {DisplayResult::FromCode(5), "DDERR_ALREADYINITIALIZED"},
    {DisplayResult::FromCode(10), "DDERR_CANNOTATTACHSURFACE"},
    {DisplayResult::FromCode(20), "DDERR_CANNOTDETACHSURFACE"},
    {DisplayResult::FromCode(40), "DDERR_CURRENTLYNOTAVAIL"},
    {DisplayResult::FromCode(55), "DDERR_EXCEPTION"},
    {DisplayResult::FromCode(90), "DDERR_HEIGHTALIGN"},
    {DisplayResult::FromCode(95), "DDERR_INCOMPATIBLEPRIMARY"},
    {DisplayResult::FromCode(100), "DDERR_INVALIDCAPS"},
    {DisplayResult::FromCode(110), "DDERR_INVALIDCLIPLIST"},
    {DisplayResult::FromCode(120), "DDERR_INVALIDMODE"},
    {DisplayResult::FromCode(130), "DDERR_INVALIDOBJECT"},
    {DisplayResult::FromCode(145), "DDERR_INVALIDPIXELFORMAT"},
    {DisplayResult::FromCode(150), "DDERR_INVALIDRECT"},
    {DisplayResult::FromCode(160), "DDERR_LOCKEDSURFACES"},
    {DisplayResult::FromCode(170), "DDERR_NO3D"},
    {DisplayResult::FromCode(180), "DDERR_NOALPHAHW"},
    {DisplayResult::FromCode(181), "DDERR_NOSTEREOHARDWARE"},
    {DisplayResult::FromCode(182), "DDERR_NOSURFACELEFT"},
    {DisplayResult::FromCode(205), "DDERR_NOCLIPLIST"},
    {DisplayResult::FromCode(210), "DDERR_NOCOLORCONVHW"},
    {DisplayResult::FromCode(212), "DDERR_NOCOOPERATIVELEVELSET"},
    {DisplayResult::FromCode(215), "DDERR_NOCOLORKEY"},
    {DisplayResult::FromCode(220), "DDERR_NOCOLORKEYHW"},
    {DisplayResult::FromCode(222), "DDERR_NODIRECTDRAWSUPPORT"},
    {DisplayResult::FromCode(225), "DDERR_NOEXCLUSIVEMODE"},
    {DisplayResult::FromCode(230), "DDERR_NOFLIPHW"},
    {DisplayResult::FromCode(240), "DDERR_NOGDI"},
    {DisplayResult::FromCode(250), "DDERR_NOMIRRORHW"},
    {DisplayResult::FromCode(255), "DDERR_NOTFOUND"},
    {DisplayResult::FromCode(260), "DDERR_NOOVERLAYHW"},
    {DisplayResult::FromCode(270), "DDERR_OVERLAPPINGRECTS"},
    {DisplayResult::FromCode(280), "DDERR_NORASTEROPHW"},
    {DisplayResult::FromCode(290), "DDERR_NOROTATIONHW"},
    {DisplayResult::FromCode(310), "DDERR_NOSTRETCHHW"},
    {DisplayResult::FromCode(316), "DDERR_NOT4BITCOLOR"},
    {DisplayResult::FromCode(317), "DDERR_NOT4BITCOLORINDEX"},
    {DisplayResult::FromCode(320), "DDERR_NOT8BITCOLOR"},
    {DisplayResult::FromCode(330), "DDERR_NOTEXTUREHW"},
    {DisplayResult::FromCode(335), "DDERR_NOVSYNCHW"},
    {DisplayResult::FromCode(340), "DDERR_NOZBUFFERHW"},
    {DisplayResult::FromCode(350), "DDERR_NOZOVERLAYHW"},
    {DisplayResult::FromCode(360), "DDERR_OUTOFCAPS"},
    {DisplayResult::FromCode(380), "DDERR_OUTOFVIDEOMEMORY"},
    {DisplayResult::FromCode(382), "DDERR_OVERLAYCANTCLIP"},
    {DisplayResult::FromCode(384), "DDERR_OVERLAYCOLORKEYONLYONEACTIVE"},
    {DisplayResult::FromCode(387), "DDERR_PALETTEBUSY"},
    {DisplayResult::FromCode(400), "DDERR_COLORKEYNOTSET"},
    {DisplayResult::FromCode(410), "DDERR_SURFACEALREADYATTACHED"},
    {DisplayResult::FromCode(420), "DDERR_SURFACEALREADYDEPENDENT"},
    {DisplayResult::FromCode(430), "DDERR_SURFACEBUSY"},
    {DisplayResult::FromCode(435), "DDERR_CANTLOCKSURFACE"},
    {DisplayResult::FromCode(440), "DDERR_SURFACEISOBSCURED"},
    {DisplayResult::FromCode(450), "DDERR_SURFACELOST"},
    {DisplayResult::FromCode(460), "DDERR_SURFACENOTATTACHED"},
    {DisplayResult::FromCode(470), "DDERR_TOOBIGHEIGHT"},
    {DisplayResult::FromCode(480), "DDERR_TOOBIGSIZE"},
    {DisplayResult::FromCode(490), "DDERR_TOOBIGWIDTH"},
    {DisplayResult::FromCode(510), "DDERR_UNSUPPORTEDFORMAT"},
    {DisplayResult::FromCode(520), "DDERR_UNSUPPORTEDMASK"},
    {DisplayResult::FromCode(521), "DDERR_INVALIDSTREAM"},
    {DisplayResult::FromCode(537), "DDERR_VERTICALBLANKINPROGRESS"},
    {DisplayResult::FromCode(540), "DDERR_WASSTILLDRAWING"},
    {DisplayResult::FromCode(560), "DDERR_XALIGN"},
    {DisplayResult::FromCode(561), "DDERR_INVALIDDIRECTDRAWGUID"},
    {DisplayResult::FromCode(562), "DDERR_DIRECTDRAWALREADYCREATED"},
    {DisplayResult::FromCode(563), "DDERR_NODIRECTDRAWHW"},
    {DisplayResult::FromCode(564), "DDERR_PRIMARYSURFACEALREADYEXISTS"},
    {DisplayResult::FromCode(565), "DDERR_NOEMULATION"},
    {DisplayResult::FromCode(566), "DDERR_REGIONTOOSMALL"},
    {DisplayResult::FromCode(567), "DDERR_CLIPPERISUSINGHWND"},
    {DisplayResult::FromCode(568), "DDERR_NOCLIPPERATTACHED"},
    {DisplayResult::FromCode(569), "DDERR_NOHWND"},
    {DisplayResult::FromCode(570), "DDERR_HWNDSUBCLASSED"},
    {DisplayResult::FromCode(571), "DDERR_HWNDALREADYSET"},
    {DisplayResult::FromCode(572), "DDERR_NOPALETTEATTACHED"},
    {DisplayResult::FromCode(573), "DDERR_NOPALETTEHW"},
    {DisplayResult::FromCode(574), "DDERR_BLTFASTCANTCLIP"},
    {DisplayResult::FromCode(575), "DDERR_NOBLTHW"},
    {DisplayResult::FromCode(576), "DDERR_NODDROPSHW"},
    {DisplayResult::FromCode(577), "DDERR_OVERLAYNOTVISIBLE"},
    {DisplayResult::FromCode(579), "DDERR_INVALIDPOSITION"},
    {DisplayResult::FromCode(580), "DDERR_NOTAOVERLAYSURFACE"},
    {DisplayResult::FromCode(581), "DDERR_EXCLUSIVEMODEALREADYSET"},
    {DisplayResult::FromCode(582), "DDERR_NOTFLIPPABLE"},
    {DisplayResult::FromCode(583), "DDERR_CANTDUPLICATE"},
    {DisplayResult::FromCode(584), "DDERR_NOTLOCKED"},
    {DisplayResult::FromCode(585), "DDERR_CANTCREATEDC"},
    {DisplayResult::FromCode(586), "DDERR_NODC"},
    {DisplayResult::FromCode(587), "DDERR_WRONGMODE"},
    {DisplayResult::FromCode(588), "DDERR_IMPLICITLYCREATED"},
    {DisplayResult::FromCode(589), "DDERR_NOTPALETTIZED"},
    {DisplayResult::FromCode(590), "DDERR_UNSUPPORTEDMODE"},
    {DisplayResult::FromCode(591), "DDERR_NOMIPMAPHW"},
    {DisplayResult::FromCode(592), "DDERR_INVALIDSURFACETYPE"},
    {DisplayResult::FromCode(600), "DDERR_NOOPTIMIZEHW"},
    {DisplayResult::FromCode(601), "DDERR_NOTLOADED"},
    {DisplayResult::FromCode(602), "DDERR_NOFOCUSWINDOW"},
    {DisplayResult::FromCode(620), "DDERR_DCALREADYCREATED"},
    {DisplayResult::FromCode(630), "DDERR_NONONLOCALVIDMEM"},
    {DisplayResult::FromCode(640), "DDERR_CANTPAGELOCK"},
    {DisplayResult::FromCode(660), "DDERR_CANTPAGEUNLOCK"},
    {DisplayResult::FromCode(680), "DDERR_NOTPAGELOCKED"},
    {DisplayResult::FromCode(690), "DDERR_MOREDATA"},
    {DisplayResult::FromCode(691), "DDERR_EXPIRED"},
    {DisplayResult::FromCode(695), "DDERR_VIDEONOTACTIVE"},
    {DisplayResult::FromCode(699), "DDERR_DEVICEDOESNTOWNSURFACE"},
    // The 3-D driver, which reports through the display driver's facility.
    {DisplayResult::FromCode(700), "D3DERR_BADMAJORVERSION"},
    {DisplayResult::FromCode(701), "D3DERR_BADMINORVERSION"},
    {DisplayResult::FromCode(705), "D3DERR_INVALID_DEVICE"},
    {DisplayResult::FromCode(706), "D3DERR_INITFAILED"},
    {DisplayResult::FromCode(707), "D3DERR_DEVICEAGGREGATED"},
    {DisplayResult::FromCode(720), "D3DERR_TEXTURE_NO_SUPPORT"},
    {DisplayResult::FromCode(721), "D3DERR_TEXTURE_CREATE_FAILED"},
    {DisplayResult::FromCode(722), "D3DERR_TEXTURE_DESTROY_FAILED"},
    {DisplayResult::FromCode(723), "D3DERR_TEXTURE_LOCK_FAILED"},
    {DisplayResult::FromCode(724), "D3DERR_TEXTURE_UNLOCK_FAILED"},
    {DisplayResult::FromCode(725), "D3DERR_TEXTURE_LOAD_FAILED"},
    {DisplayResult::FromCode(726), "D3DERR_TEXTURE_SWAP_FAILED"},
    {DisplayResult::FromCode(727), "D3DERR_TEXTURE_LOCKED"},
    {DisplayResult::FromCode(728), "D3DERR_TEXTURE_NOT_LOCKED"},
    {DisplayResult::FromCode(729), "D3DERR_TEXTURE_GETSURF_FAILED"},
    {DisplayResult::FromCode(730), "D3DERR_MATRIX_CREATE_FAILED"},
    {DisplayResult::FromCode(731), "D3DERR_MATRIX_DESTROY_FAILED"},
    {DisplayResult::FromCode(732), "D3DERR_MATRIX_SETDATA_FAILED"},
    {DisplayResult::FromCode(733), "D3DERR_MATRIX_GETDATA_FAILED"},
    {DisplayResult::FromCode(734), "D3DERR_SETVIEWPORTDATA_FAILED"},
    {DisplayResult::FromCode(735), "D3DERR_INVALIDCURRENTVIEWPORT"},
    {DisplayResult::FromCode(736), "D3DERR_INVALIDPRIMITIVETYPE"},
    {DisplayResult::FromCode(737), "D3DERR_INVALIDVERTEXTYPE"},
    {DisplayResult::FromCode(738), "D3DERR_TEXTURE_BADSIZE"},
    {DisplayResult::FromCode(739), "D3DERR_INVALIDRAMPTEXTURE"},
    {DisplayResult::FromCode(740), "D3DERR_MATERIAL_CREATE_FAILED"},
    {DisplayResult::FromCode(741), "D3DERR_MATERIAL_DESTROY_FAILED"},
    {DisplayResult::FromCode(742), "D3DERR_MATERIAL_SETDATA_FAILED"},
    {DisplayResult::FromCode(743), "D3DERR_MATERIAL_GETDATA_FAILED"},
    {DisplayResult::FromCode(744), "D3DERR_INVALIDPALETTE"},
    {DisplayResult::FromCode(745), "D3DERR_ZBUFF_NEEDS_SYSTEMMEMORY"},
    {DisplayResult::FromCode(746), "D3DERR_ZBUFF_NEEDS_VIDEOMEMORY"},
    {DisplayResult::FromCode(747), "D3DERR_SURFACENOTINVIDMEM"},
    {DisplayResult::FromCode(750), "D3DERR_LIGHT_SET_FAILED"},
    {DisplayResult::FromCode(751), "D3DERR_LIGHTHASVIEWPORT"},
    {DisplayResult::FromCode(752), "D3DERR_LIGHTNOTINTHISVIEWPORT"},
    {DisplayResult::FromCode(760), "D3DERR_SCENE_IN_SCENE"},
    {DisplayResult::FromCode(761), "D3DERR_SCENE_NOT_IN_SCENE"},
    {DisplayResult::FromCode(762), "D3DERR_SCENE_BEGIN_FAILED"},
    {DisplayResult::FromCode(763), "D3DERR_SCENE_END_FAILED"},
    {DisplayResult::FromCode(770), "D3DERR_INBEGIN"},
    {DisplayResult::FromCode(771), "D3DERR_NOTINBEGIN"},
    {DisplayResult::FromCode(772), "D3DERR_NOVIEWPORTS"},
    {DisplayResult::FromCode(773), "D3DERR_VIEWPORTDATANOTSET"},
    {DisplayResult::FromCode(774), "D3DERR_VIEWPORTHASNODEVICE"},
    {DisplayResult::FromCode(775), "D3DERR_NOCURRENTVIEWPORT"},
    {DisplayResult::FromCode(2048), "D3DERR_INVALIDVERTEXFORMAT"},
    {DisplayResult::FromCode(2050), "D3DERR_COLORKEYATTACHED"},
    {DisplayResult::FromCode(2060), "D3DERR_VERTEXBUFFEROPTIMIZED"},
    {DisplayResult::FromCode(2061), "D3DERR_VBUF_CREATE_FAILED"},
    {DisplayResult::FromCode(2062), "D3DERR_VERTEXBUFFERLOCKED"},
    {DisplayResult::FromCode(2063), "D3DERR_VERTEXBUFFERUNLOCKFAILED"},
    {DisplayResult::FromCode(2070), "D3DERR_ZBUFFER_NOTPRESENT"},
    {DisplayResult::FromCode(2071), "D3DERR_STENCILBUFFER_NOTPRESENT"},
    {DisplayResult::FromCode(2072), "D3DERR_WRONGTEXTUREFORMAT"},
    {DisplayResult::FromCode(2073), "D3DERR_UNSUPPORTEDCOLOROPERATION"},
    {DisplayResult::FromCode(2074), "D3DERR_UNSUPPORTEDCOLORARG"},
    {DisplayResult::FromCode(2075), "D3DERR_UNSUPPORTEDALPHAOPERATION"},
    {DisplayResult::FromCode(2076), "D3DERR_UNSUPPORTEDALPHAARG"},
    {DisplayResult::FromCode(2077), "D3DERR_TOOMANYOPERATIONS"},
    {DisplayResult::FromCode(2078), "D3DERR_CONFLICTINGTEXTUREFILTER"},
    {DisplayResult::FromCode(2079), "D3DERR_UNSUPPORTEDFACTORVALUE"},
    {DisplayResult::FromCode(2081), "D3DERR_CONFLICTINGRENDERSTATE"},
    {DisplayResult::FromCode(2082), "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
    {DisplayResult::FromCode(2083), "D3DERR_TOOMANYPRIMITIVES"},
    {DisplayResult::FromCode(2084), "D3DERR_INVALIDMATRIX"},
    {DisplayResult::FromCode(2086), "D3DERR_CONFLICTINGTEXTUREPALETTE"},
    {DisplayResult::FromCode(2100), "D3DERR_INVALIDSTATEBLOCK"},
    {DisplayResult::FromCode(2101), "D3DERR_INBEGINSTATEBLOCK"},
    {DisplayResult::FromCode(2102), "D3DERR_NOTINBEGINSTATEBLOCK"},
    // The sound driver.
    {SoundResult::FromCode(10), "DSERR_ALLOCATED"},
    {SoundResult::FromCode(30), "DSERR_CONTROLUNAVAIL"},
    {SoundResult::FromCode(50), "DSERR_INVALIDCALL"},
    {SoundResult::FromCode(70), "DSERR_PRIOLEVELNEEDED"},
    {SoundResult::FromCode(100), "DSERR_BADFORMAT"},
    {SoundResult::FromCode(120), "DSERR_NODRIVER"},
    {SoundResult::FromCode(130), "DSERR_ALREADYINITIALIZED"},
    {SoundResult::FromCode(150), "DSERR_BUFFERLOST"},
    {SoundResult::FromCode(160), "DSERR_OTHERAPPHASPRIO"},
    {SoundResult::FromCode(170), "DSERR_UNINITIALIZED"},
};

} // namespace platform
