// Gallery icons rendered through the engine with the settings the studio uses for its own
// library items and previews, written by the engine as GIF files.
#pragma once

#include <string>

namespace thumbgen {

// Each renders the item file `file` (relative to the program folder) into the icon `icon`;
// throws std::runtime_error when the engine fails.
void RenderObjectIcon(const std::string& file, const std::string& icon);
void RenderMaterialIcon(const std::string& file, const std::string& icon);
void RenderLightIcon(const std::string& file, const std::string& icon);
void RenderProjectIcon(const std::string& file, const std::string& icon);
// The style file's style on one small model.
void RenderEffectIcon(const std::string& file, const std::string& icon);
// 50 x 50, every frame of the template applied to a sample text, looping.
void RenderAnimationIcon(const std::string& file, const std::string& icon, const std::string& sample);
// 104 x 50, the text template with the sample text, every output frame.
void RenderTextIcon(const std::string& file, const std::string& icon, const std::string& sample);
// 50 x 50, the picture frame holding `picture`.
void RenderFrameIcon(const std::string& model, const std::string& picture, const std::string& icon);
// The picture scaled to 50 on its longer side, in its own format.
void WriteBackgroundIcon(const std::string& file, const std::string& icon);

}  // namespace thumbgen
