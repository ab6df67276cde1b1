// The text source of a .scx scene file, one directive per line:
//
//   # a comment (also after a directive)
//   head frames=N anim=BITS kind=K                 kind 0 object, 1 text template, 2 picture frame, 3 animation
//   material name=NAME color=R,G,B specular=S gloss=G opacity=O opacitymode=M part=P
//            mapcoord=C repeat=X,Y scale=X,Y offset=X,Y texture=PATH bump=PATH opacitymap=PATH
//   mesh name=NAME material=INDEX part=1|2          starts a mesh; the lines below add to it
//     v X,Y,Z   vn X,Y,Z   vt U,V   f A,B,C          vertices, normals, UVs, 0-based triangles
//     box size=X,Y,Z                                24 vertices with face normals and UVs
//     sphere radius=R rings=N segments=M            UV sphere with normals and UVs
//     plane size=W,H                                in x-z facing -y, UVs 0..1
//     torus major=R minor=r rings=N segments=M      about the z axis
//     roundbox size=X,Y,Z radius=R steps=N          box with rounded edges
//     extrude depth=D shape=NAME size=W,H | points=X,Z,X,Z,...   outline in x-z, caps facing -y/+y
//     frame shape=NAME size=W,H width=B depth=D     border ring inside the outline
//     panel shape=NAME size=W,H inset=B             the outline (moved B inwards) as a flat face
//   shapes: rect round oval star heart hexagon diamond arch
//   node name=NAME parent=INDEX meshes=I,J pivot=X,Y,Z pos=X,Y,Z rot=X,Y,Z scale=X,Y,Z
//   track target=T channel=C index=I interp=step|linear|catmull comps=N
//     key frame=F value=V1,V2,...                   keys in frame order; values held outside them
//   light on=0|1 color=R,G,B a1=DEG a2=DEG dist=D   at most four
//   ffd size=L,M,N min=X,Y,Z max=X,Y,Z              lattice of 2..4 points a side; min=max=0: the model's box
//   text spread=S order=ltr|rtl|centre|random seed=N face=MATERIAL sides=MATERIAL
//   image mesh=INDEX keepaspect=0|1
//
// Animation. `head frames=N` gives the file's engine frames (keys at 0..N-1; a gallery
// template has N = 3 x its output frames); `anim` sums 1 (the start value applies; a file
// with an ffd line always has it), 2 (animates the lights), 4 (own colours: studio
// materials ignored).
// Track targets and the channels each takes (comps defaults to the channel's width):
//   node     pos X,Y,Z | rot X,Y,Z | scale X,Y,Z | visible V      index = node, file units
//   part     color R,G,B | opacity 0..100 | visible V            index 0 both, 1 face, 2 sides
//   light    angles A1,A2 | lightcolor R,G,B | on V              index = light 0..3
//   lattice  offset X,Y,Z                                         point=I,J,K (or index), box units
//   char     pos | rot | scale | color | opacity | visible        per character of a text template:
//            pos in normalised units, rot/scale about the character's centre, index = part for colours
//   root     pos X,Y,Z | rot X,Y,Z | scale X,Y,Z | visible V      whole object about its centre, world units
// rot is degrees about x, then y, then z; linear rotation keys turn along the shorter arc
// (slerp), so keep them under 180 degrees apart; catmull blends the angles themselves.
// Targets, channels and interp also take their numbers (0..5, 0..9, 0..2).
// Per-character timing: character c starts at spread x its rank / (n - 1) of the timeline and
// runs over (1 - spread) of it; ranks by order, random from seed. Example, a spin:
//   head frames=30 anim=0 kind=3
//   track target=root channel=rot
//     key frame=0 value=0,0,0
//     key frame=10 value=0,0,120
//     key frame=19 value=0,0,240
//     key frame=29 value=0,0,360
//
// Values with spaces are written in double quotes. Triangles are counter-clockwise seen
// from outside. Without a node line, one root node holds every mesh.
#pragma once

#include <string>

#include "model.h"

namespace scxc {

// Compiles `text` (named `file` in messages). On failure `error` is "file:line: message".
bool CompileScxSource(const std::string& text, const std::string& file, engine::Model& model, std::string& error);

}  // namespace scxc
