/*
 * Writes a value given as text into an ImageDesc field chosen by name. A constant table maps each
 * name to a byte offset, a kind and a size; SetField finds the row, parses the value by its kind
 * and copies the bytes to that place. FieldNames lists the same table, so a new row serves both
 * setting and listing.
 */
#include "record_fields.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace pxrender {
namespace {

// Int and Float elements both take four bytes, which the store loop in SetField relies on; Text is
// a fixed buffer of bytes.
enum class Kind { Int, Float, Text };

struct Field {
  const char* name;
  // Counted from the start of ImageDesc, not of the nested record, so one base pointer reaches
  // every row.
  size_t offset;
  Kind kind;
  size_t count;  // elements (ints, floats) or bytes (text)
};

// The member may be a nested path or an array element, as only its offset is taken. Kind and count
// are not checked against the member, so they must be changed by hand together with the record.
#define F(name, member, kind, count) {name, offsetof(ImageDesc, member), kind, count}
// Names must be unique, since the first match wins. A new path field needs a name that starts with
// "sz", or an entry in main's IsPathField, for its relative paths to be resolved against the
// starting folder.
const Field kFields[] = {
    F("iRenderFlags", oSceneDesc.iRenderFlags, Kind::Int, 1),
    F("effectCode", oSceneDesc.oStyle.effectCode, Kind::Int, 1),
    F("iWidth", oSceneDesc.iWidth, Kind::Int, 1),
    F("iHeight", oSceneDesc.iHeight, Kind::Int, 1),
    F("szModelPath", oSceneDesc.szModelPath, Kind::Text, 128),
    F("szImagePath", oSceneDesc.szImagePath, Kind::Text, 128),
    F("szMaskPath", oSceneDesc.szMaskPath, Kind::Text, 128),
    F("fCamDistance", oSceneDesc.fCamDistance, Kind::Float, 1),
    F("fCamAzimuth", oSceneDesc.fCamAzimuth, Kind::Float, 1),
    F("fCamElevation", oSceneDesc.fCamElevation, Kind::Float, 1),
    F("fCamPanX", oSceneDesc.fCamPanX, Kind::Float, 1),
    F("fCamPanY", oSceneDesc.fCamPanY, Kind::Float, 1),
    F("fCamRoll", oSceneDesc.fCamRoll, Kind::Float, 1),
    F("fFieldOfView", oSceneDesc.fFieldOfView, Kind::Float, 1),
    F("fMatColor", oSceneDesc.fMatColor, Kind::Float, 3),
    F("fSpecular", oSceneDesc.fSpecular, Kind::Float, 1),
    F("fGloss", oSceneDesc.fGloss, Kind::Float, 1),
    F("iMapCoord", oSceneDesc.iMapCoord, Kind::Int, 1),
    F("iMapRepeat", oSceneDesc.iMapRepeat, Kind::Int, 1),
    F("iMapScale", oSceneDesc.iMapScale, Kind::Int, 1),
    F("iMapOffset", oSceneDesc.iMapOffset, Kind::Int, 1),
    F("szTexturePath", oSceneDesc.szTexturePath, Kind::Text, 128),
    F("szBumpPath", oSceneDesc.szBumpPath, Kind::Text, 128),
    F("iOpacityMode", oSceneDesc.iOpacityMode, Kind::Int, 1),
    F("fOpacity", oSceneDesc.fOpacity, Kind::Float, 1),
    F("szOpacityMapPath", oSceneDesc.szOpacityMapPath, Kind::Text, 128),
    F("iMatTarget", oSceneDesc.iMatTarget, Kind::Int, 1),
    F("fBgColor", oSceneDesc.fBgColor, Kind::Float, 3),
    F("szBgImagePath", oSceneDesc.szBgImagePath, Kind::Text, 128),
    F("iBgPlacement", oSceneDesc.iBgPlacement, Kind::Int, 1),
    F("iBgTiles", oSceneDesc.iBgTiles, Kind::Int, 1),
    F("iLightFlags", oSceneDesc.iLightFlags, Kind::Int, 1),
    F("fLightColor", oSceneDesc.fLightColor, Kind::Float, 12),
    F("fLightParam", oSceneDesc.fLightParam, Kind::Float, 4),
    F("fLightAngle1", oSceneDesc.fLightAngle1, Kind::Float, 4),
    F("fLightAngle2", oSceneDesc.fLightAngle2, Kind::Float, 4),
    F("iShadowLights", oSceneDesc.iShadowLights, Kind::Int, 1),
    F("fShadowBlur", oSceneDesc.fShadowBlur, Kind::Float, 1),
    F("fShadowOpacity", oSceneDesc.fShadowOpacity, Kind::Float, 1),
    F("fShadowColor", oSceneDesc.fShadowColor, Kind::Float, 3),
    F("iAntiAlias", oSceneDesc.iAntiAlias, Kind::Int, 1),
    F("iShadowMode", oSceneDesc.iShadowMode, Kind::Int, 1),
    F("fShadowOffsetX", oSceneDesc.fShadowOffsetX, Kind::Float, 1),
    F("fShadowOffsetY", oSceneDesc.fShadowOffsetY, Kind::Float, 1),
    F("iGlowOn", oSceneDesc.iGlowOn, Kind::Int, 1),
    F("fGlowColor", oSceneDesc.fGlowColor, Kind::Float, 3),
    F("iGlowSize", oSceneDesc.iGlowSize, Kind::Int, 1),
    F("iOffsetX", oSceneDesc.iOffsetX, Kind::Int, 1),
    F("iOffsetY", oSceneDesc.iOffsetY, Kind::Int, 1),
    F("iRenderWidth", oSceneDesc.iRenderWidth, Kind::Int, 1),
    F("iRenderHeight", oSceneDesc.iRenderHeight, Kind::Int, 1),
    F("szAnimPath", oAnmDesc.szAnimPath, Kind::Text, 256),
    F("iCurrentFrame", oAnmDesc.iCurrentFrame, Kind::Int, 1),
    F("iFrameCount", oAnmDesc.iFrameCount, Kind::Int, 1),
    F("iFrameRate", oAnmDesc.iFrameRate, Kind::Int, 1),
    F("fStartFactor", oAnmDesc.fStartFactor, Kind::Float, 1),
    F("iAnimType", oAnmDesc.iAnimType, Kind::Int, 1),
    F("i3dsOptions", oAnmDesc.i3dsOptions, Kind::Int, 1),
    F("fPosition", oAnmDesc.fPosition, Kind::Float, 3),
    F("fRotation", oAnmDesc.fRotation, Kind::Float, 3),
    F("fScale", oAnmDesc.fScale, Kind::Float, 3),
    F("charset", oTextMesh.charset, Kind::Int, 1),
    F("kind", oTextMesh.kind, Kind::Int, 1),
    F("text", oTextMesh.text, Kind::Text, 128),
    F("faceName", oTextMesh.faceName, Kind::Text, 128),
    F("styleFlags", oTextMesh.styleFlags, Kind::Int, 1),
    F("smoothness", oTextMesh.smoothness, Kind::Int, 1),
    F("depth", oTextMesh.depth, Kind::Float, 1),
    F("profileStyle", oTextMesh.profileStyle, Kind::Int, 1),
    F("bevelWidth", oTextMesh.bevelWidth, Kind::Float, 1),
    F("scaleX", oTextMesh.scaleX, Kind::Float, 1),
    F("scaleY", oTextMesh.scaleY, Kind::Float, 1),
    F("scaleZ", oTextMesh.scaleZ, Kind::Float, 1),
    F("modelPath", oTextMesh.modelPath, Kind::Text, 128),
    F("iOutputFlags", oOutputDesc.iOutputFlags, Kind::Int, 1),
    F("iOutputKind", oOutputDesc.iOutputKind, Kind::Int, 1),
    F("szOutputPath", oOutputDesc.szOutputPath, Kind::Text, 128),
    F("iTransparencyMode", oOutputDesc.iTransparencyMode, Kind::Int, 1),
    F("aiCrop", oOutputDesc.aiCrop, Kind::Int, 4),
    F("iGifColors", oOutputDesc.iGifColors, Kind::Int, 1),
    F("iGifOptions", oOutputDesc.iGifOptions, Kind::Int, 1),
    F("iJpgQuality", oOutputDesc.iJpgQuality, Kind::Int, 1),
    F("iJpgProgressive", oOutputDesc.iJpgProgressive, Kind::Int, 1),
    F("iFrameRange", oOutputDesc.iFrameRange, Kind::Int, 1),
    F("iTransColorCount", oOutputDesc.iTransColorCount, Kind::Int, 1),
    F("afTransColor0", oOutputDesc.afTransColor[0], Kind::Float, 3),
    F("afTransColor1", oOutputDesc.afTransColor[1], Kind::Float, 3),
    F("afTransColor2", oOutputDesc.afTransColor[2], Kind::Float, 3),
    F("szTransImagePath", oOutputDesc.szTransImagePath, Kind::Text, 128),
    F("iImageProcFlags", oImageProcDesc.iFlags, Kind::Int, 1),
    F("fGlowStrength", fGlowStrength, Kind::Float, 1),
};
#undef F

}  // namespace

bool SetField(ImageDesc& desc, const std::string& name, const std::string& value, std::string& error) {
  for (const Field& field : kFields) {
    if (name != field.name) continue;
    auto* at = reinterpret_cast<uint8_t*>(&desc) + field.offset;
    if (field.kind == Kind::Text) {
      // One byte stays free for the closing zero: a 128-byte field takes at most 127 bytes.
      if (value.size() >= field.count) {
        error = name + ": longer than " + std::to_string(field.count - 1) + " characters";
        return false;
      }
      // Clearing the whole buffer first ends the new text with a zero and leaves no tail of a
      // longer old value; an empty value just clears the field.
      std::memset(at, 0, field.count);
      std::memcpy(at, value.data(), value.size());
      // The length is a separate member with no row of its own, so it is kept in step here, in
      // bytes.
      if (name == "text") desc.oTextMesh.textLength = static_cast<int32_t>(value.size());
      return true;
    }
    std::vector<std::string> parts;
    std::stringstream list(value);
    // An empty value gives no parts and "1,2," gives two, as getline yields nothing after a final
    // comma; "1,,2" gives three, and the empty one is rejected below.
    for (std::string part; std::getline(list, part, ',');) parts.push_back(part);
    if (parts.size() != field.count) {
      error = name + ": needs " + std::to_string(field.count) + " comma-separated values";
      return false;
    }
    // Each element is stored as soon as it parses, so when a later one fails the earlier ones are
    // already in the record.
    for (size_t i = 0; i < parts.size(); ++i) {
      char* end = nullptr;
      if (field.kind == Kind::Int) {
        // Base 0 takes hexadecimal with 0x and octal with a leading 0: "0x10" is 16 and "010" is
        // 8.
        const long long v = std::strtoll(parts[i].c_str(), &end, 0);
        // The range spans signed and unsigned 32-bit values, so flags can be given as -1 or
        // 0xFFFFFFFF. Larger input saturates in strtoll and fails here too; `*end` catches
        // trailing characters, as in "12px".
        if (parts[i].empty() || *end || v < INT32_MIN || v > UINT32_MAX) {
          error = name + ": \"" + parts[i] + "\" is not a whole number";
          return false;
        }
        // Going through uint32_t keeps the low 32 bits, so 0xFFFFFFFF and -1 both store the same
        // word.
        const auto word = static_cast<int32_t>(static_cast<uint32_t>(v));
        std::memcpy(at + i * 4, &word, 4);
      } else {
        const float v = std::strtof(parts[i].c_str(), &end);
        // The empty test is needed because strtof stops at the closing zero of an empty string,
        // which `*end` alone would accept.
        if (parts[i].empty() || *end) {
          error = name + ": \"" + parts[i] + "\" is not a number";
          return false;
        }
        std::memcpy(at + i * 4, &v, 4);
      }
    }
    return true;
  }
  error = "unknown field \"" + name + "\"";
  return false;
}

std::string FieldNames() {
  std::string names;
  // Names come in table order, each ending in a newline, so main prints the string unchanged.
  for (const Field& field : kFields) names += std::string(field.name) + "\n";
  return names;
}

}  // namespace pxrender
