// Fonts, text output and glyph outlines of the GDI layer.
//
// Text is ANSI multibyte in the code page of the selected font's character set (the active
// code page for DEFAULT_CHARSET); a character code of the glyph functions is one byte or
// lead byte * 256 + trail byte. Font names such as "Arial" resolve through fontconfig to
// metric-compatible faces; a face that is missing falls back to another TrueType face.
#pragma once

#include "platform/types.h"

// ---------------------------------------------------------------------------------------
// Constants

#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64

#ifndef GDI_ERROR
#define GDI_ERROR 0xFFFFFFFFL
#endif

// Weights.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_ULTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_DEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_ULTRABOLD 800
#define FW_HEAVY 900
#define FW_BLACK 900

// Character sets.
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define MAC_CHARSET 77
#define SHIFTJIS_CHARSET 128
#define HANGEUL_CHARSET 129
#define HANGUL_CHARSET 129
#define JOHAB_CHARSET 130
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define OEM_CHARSET 255

// Output, clip and quality precision; pitch and family.
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8
#define OUT_PS_ONLY_PRECIS 10
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// TEXTMETRIC tmPitchAndFamily bits (TMPF_FIXED_PITCH set means *variable* pitch).
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// NEWTEXTMETRIC ntmFlags.
#define NTM_ITALIC 0x00000001
#define NTM_BOLD 0x00000020
#define NTM_REGULAR 0x00000040
#define NTM_TT_OPENTYPE 0x00040000

// Font types reported by the enumeration functions.
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

// DrawText formats.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_HIDEPREFIX 0x00100000

// Text alignment.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_MASK (TA_BASELINE + TA_CENTER + TA_UPDATECP)

// ExtTextOut options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// GetGlyphOutline formats and outline record types.
#define GGO_METRICS 0
#define GGO_BITMAP 1
#define GGO_NATIVE 2
#define GGO_BEZIER 3
#define GGO_GRAY2_BITMAP 4
#define GGO_GRAY4_BITMAP 5
#define GGO_GRAY8_BITMAP 6
#define GGO_GLYPH_INDEX 0x0080
#define GGO_UNHINTED 0x0100
#define TT_POLYGON_TYPE 24
#define TT_PRIM_LINE 1
#define TT_PRIM_QSPLINE 2
#define TT_PRIM_CSPLINE 3

// ---------------------------------------------------------------------------------------
// Records (Win32 byte layouts)

typedef struct tagLOGFONTA {
  LONG lfHeight;  // < 0: character (em) height; > 0: cell height; 0: default size
  LONG lfWidth;   // average character width; 0: the face's own proportions
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, LOGFONT, *PLOGFONTA, *PLOGFONT, *LPLOGFONTA, *LPLOGFONT;

typedef struct tagTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICA, TEXTMETRIC, *PTEXTMETRICA, *PTEXTMETRIC, *LPTEXTMETRICA, *LPTEXTMETRIC;

typedef struct tagNEWTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
} NEWTEXTMETRICA, NEWTEXTMETRIC, *LPNEWTEXTMETRICA, *LPNEWTEXTMETRIC;

typedef struct tagFONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
} FONTSIGNATURE, *PFONTSIGNATURE, *LPFONTSIGNATURE;

typedef struct tagNEWTEXTMETRICEXA {
  NEWTEXTMETRICA ntmTm;
  FONTSIGNATURE ntmFontSig;
} NEWTEXTMETRICEXA, NEWTEXTMETRICEX;

typedef struct tagENUMLOGFONTA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
} ENUMLOGFONTA, ENUMLOGFONT, *LPENUMLOGFONTA, *LPENUMLOGFONT;

typedef struct tagENUMLOGFONTEXA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
  BYTE elfScript[LF_FACESIZE];
} ENUMLOGFONTEXA, ENUMLOGFONTEX, *LPENUMLOGFONTEXA, *LPENUMLOGFONTEX;

typedef struct tagPANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
} PANOSE, *LPPANOSE;

// The four name fields hold byte offsets from the start of the record to zero-terminated
// names stored after it (pointer-sized, as in the Win32 record).
typedef struct _OUTLINETEXTMETRICA {
  UINT otmSize;
  TEXTMETRICA otmTextMetrics;
  BYTE otmFiller;
  PANOSE otmPanoseNumber;
  UINT otmfsSelection;
  UINT otmfsType;
  int otmsCharSlopeRise;
  int otmsCharSlopeRun;
  int otmItalicAngle;  // tenths of a degree, negative for a forward slant
  UINT otmEMSquare;
  int otmAscent;
  int otmDescent;
  UINT otmLineGap;
  UINT otmsCapEmHeight;
  UINT otmsXHeight;
  RECT otmrcFontBox;
  int otmMacAscent;
  int otmMacDescent;
  UINT otmMacLineGap;
  UINT otmusMinimumPPEM;
  POINT otmptSubscriptSize;
  POINT otmptSubscriptOffset;
  POINT otmptSuperscriptSize;
  POINT otmptSuperscriptOffset;
  UINT otmsStrikeoutSize;
  int otmsStrikeoutPosition;
  int otmsUnderscoreSize;
  int otmsUnderscorePosition;
  LPSTR otmpFamilyName;
  LPSTR otmpFaceName;
  LPSTR otmpStyleName;
  LPSTR otmpFullName;
} OUTLINETEXTMETRICA, OUTLINETEXTMETRIC, *LPOUTLINETEXTMETRICA, *LPOUTLINETEXTMETRIC;

// The enumeration callbacks receive ENUMLOGFONTEX / NEWTEXTMETRICEX records behind these
// pointers. A zero result stops the enumeration.
typedef int(CALLBACK* FONTENUMPROCA)(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM);
typedef FONTENUMPROCA FONTENUMPROC;

typedef struct _ABC {
  int abcA;
  UINT abcB;
  int abcC;
} ABC, *PABC, *LPABC;

// 16.16 fixed-point value: `value` is the integer part (floor), `fract` the fraction.
typedef struct _FIXED {
  WORD fract;
  SHORT value;
} FIXED;

typedef struct _MAT2 {
  FIXED eM11;
  FIXED eM12;
  FIXED eM21;
  FIXED eM22;
} MAT2, *LPMAT2;

typedef struct _GLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;
  SHORT gmCellIncX;
  SHORT gmCellIncY;
} GLYPHMETRICS, *LPGLYPHMETRICS;

typedef struct tagPOINTFX {
  FIXED x;
  FIXED y;
} POINTFX, *LPPOINTFX;

typedef struct tagTTPOLYCURVE {
  WORD wType;
  WORD cpfx;
  POINTFX apfx[1];  // cpfx points follow
} TTPOLYCURVE, *LPTTPOLYCURVE;

typedef struct tagTTPOLYGONHEADER {
  DWORD cb;  // bytes of this polygon: the header and all its curve records
  DWORD dwType;
  POINTFX pfxStart;
} TTPOLYGONHEADER, *LPTTPOLYGONHEADER;

#ifdef __cplusplus
static_assert(sizeof(LOGFONTA) == 60 && offsetof(LOGFONTA, lfItalic) == 20 &&
                  offsetof(LOGFONTA, lfCharSet) == 23 && offsetof(LOGFONTA, lfFaceName) == 28,
              "LOGFONT layout");
static_assert(sizeof(TEXTMETRICA) == 56 && offsetof(TEXTMETRICA, tmFirstChar) == 44 &&
                  offsetof(TEXTMETRICA, tmCharSet) == 52,
              "TEXTMETRIC layout");
static_assert(sizeof(NEWTEXTMETRICA) == 72 && offsetof(NEWTEXTMETRICA, ntmFlags) == 56, "NEWTEXTMETRIC layout");
static_assert(sizeof(NEWTEXTMETRICEXA) == 96, "NEWTEXTMETRICEX layout");
static_assert(sizeof(ENUMLOGFONTEXA) == 188 && offsetof(ENUMLOGFONTEXA, elfScript) == 156, "ENUMLOGFONTEX layout");
static_assert(sizeof(ABC) == 12, "ABC layout");
static_assert(sizeof(PANOSE) == 10, "PANOSE layout");
static_assert(offsetof(OUTLINETEXTMETRICA, otmTextMetrics) == 4 && offsetof(OUTLINETEXTMETRICA, otmFiller) == 60 &&
                  offsetof(OUTLINETEXTMETRICA, otmfsSelection) == 72 && offsetof(OUTLINETEXTMETRICA, otmEMSquare) == 92,
              "OUTLINETEXTMETRIC layout");
static_assert(sizeof(FIXED) == 4 && offsetof(FIXED, value) == 2, "FIXED layout");
static_assert(sizeof(MAT2) == 16, "MAT2 layout");
static_assert(sizeof(GLYPHMETRICS) == 20 && offsetof(GLYPHMETRICS, gmptGlyphOrigin) == 8 &&
                  offsetof(GLYPHMETRICS, gmCellIncX) == 16,
              "GLYPHMETRICS layout");
static_assert(sizeof(POINTFX) == 8, "POINTFX layout");
static_assert(sizeof(TTPOLYCURVE) == 4 + 8 && offsetof(TTPOLYCURVE, apfx) == 4, "TTPOLYCURVE layout");
static_assert(sizeof(TTPOLYGONHEADER) == 16 && offsetof(TTPOLYGONHEADER, pfxStart) == 8,
              "TTPOLYGONHEADER layout");
#endif

// ---------------------------------------------------------------------------------------
// Functions

PLATFORM_BEGIN_C

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirect(const LOGFONTA* logFont);

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length);
// `dx`, when given, holds the advance after each byte of the text (0 after a lead byte).
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx);
// `length` -1: the text is zero-terminated. Returns the height of the text drawn (or
// measured, with DT_CALCRECT), 0 on failure.
int DrawText(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, LPSIZE size);
BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int length, LPSIZE size);
BOOL GetTextMetrics(HDC dc, LPTEXTMETRICA metrics);
BOOL GetCharWidth32(HDC dc, UINT first, UINT last, LPINT widths);
BOOL GetCharWidth(HDC dc, UINT first, UINT last, LPINT widths);
BOOL GetCharABCWidths(HDC dc, UINT first, UINT last, LPABC widths);
// Copies the face name of the selected font; returns the characters copied including the
// terminating zero (with a null buffer: the size needed), 0 on failure.
int GetTextFace(HDC dc, int count, LPSTR faceName);

UINT SetTextAlign(HDC dc, UINT align);  // returns the previous alignment, GDI_ERROR on failure
UINT GetTextAlign(HDC dc);

// With a null buffer or a zero size, returns the bytes the outline needs; GDI_ERROR for a
// character the face lacks, a buffer that is too small or a format other than
// GGO_METRICS, GGO_NATIVE and GGO_BEZIER.
DWORD GetGlyphOutline(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD bufferSize,
                      LPVOID buffer, const MAT2* matrix);

// With a null record, returns the bytes the record and its names need; otherwise fills at
// most `size` bytes (names that do not fit get offset 0) and returns the bytes written, 0 on
// failure.
UINT GetOutlineTextMetrics(HDC dc, UINT size, LPOUTLINETEXTMETRICA metrics);

int EnumFontFamiliesEx(HDC dc, LPLOGFONTA logFont, FONTENUMPROCA proc, LPARAM param, DWORD flags);
int EnumFontFamilies(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM param);
int EnumFonts(HDC dc, LPCSTR face, FONTENUMPROCA proc, LPARAM param);

PLATFORM_END_C

// The ANSI names some callers use.
#define CreateFontA CreateFont
#define CreateFontIndirectA CreateFontIndirect
#define TextOutA TextOut
#define ExtTextOutA ExtTextOut
#define DrawTextA DrawText
#define GetTextExtentPoint32A GetTextExtentPoint32
#define GetTextMetricsA GetTextMetrics
#define GetCharWidth32A GetCharWidth32
#define GetCharABCWidthsA GetCharABCWidths
#define GetTextFaceA GetTextFace
#define GetGlyphOutlineA GetGlyphOutline
#define GetOutlineTextMetricsA GetOutlineTextMetrics
#define EnumFontFamiliesExA EnumFontFamiliesEx
#define EnumFontsA EnumFonts
