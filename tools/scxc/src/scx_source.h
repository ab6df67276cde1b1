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
//   track target=T channel=C index=I interp=0|1|2 comps=N
//     key frame=F value=V1,V2,...
//   light on=0|1 color=R,G,B a1=DEG a2=DEG dist=D   at most four
//   ffd size=L,M,N min=X,Y,Z max=X,Y,Z
//   text spread=S order=O seed=N face=MATERIAL sides=MATERIAL
//   image mesh=INDEX keepaspect=0|1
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
