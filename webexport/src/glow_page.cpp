// Glow: each image sits in a div whose glow filter grows while the mouse is over it.
#include "html_text.h"
#include "page_request.h"
#include "script_blocks.h"

namespace webexport {

namespace {

void WriteInit(const PageRequest& request, PageWriter& out) {
  out.Line("function init()\t{");
  for (size_t i = 0; i < request.names.size(); ++i) {
    out.Line(Format("\t\tdocument.img%zu.style.position=\"relative\";", i));
    out.Line(Format("\t\tdocument.img%zu.style.top=strength+\"px\";", i));
    out.Line(Format("\t\tdocument.img%zu.style.left=strength+\"px\";", i));
    out.Line(Format("\t\timage%zu.style.width=(document.img%zu.width+strength*2)+\"px\";", i, i));
    out.Line(Format("\t\timage%zu.style.height=(document.img%zu.height+strength*2)+\"px\";", i, i));
  }
  out.Line("}");
}

void WriteEffect(PageWriter& out) {
  for (const char* line : {
           "function gloweff(obj)\t{",
           "\tif (obj.filters && obj.filters.glow)\t{",
           "\t\tif (obj.filters.glow.strength<=strength)",
           "\t\t\tobj.filters.glow.strength+=1;",
           "\t\telse",
           "\t\t\tclearInterval(glow);",
           "\t}",
           "\telse if (glowlevel<strength)\t{",
           "\t\tglowlevel+=1;",
           "\t\tobj.style.filter=\"drop-shadow(0 0 \"+glowlevel+\"px #0088ff)\";",
           "\t}",
           "\telse",
           "\t\tclearInterval(glow);",
           "}",
           "function transition(obj,type)\t{",
           "\ttheobj=obj;",
           "\tclearInterval(glow);",
           "\tif (type==1)",
           "\t\tglow=setInterval(\"gloweff(theobj)\",20);",
           "\telse if (theobj.filters && theobj.filters.glow)",
           "\t\ttheobj.filters.glow.strength=0;",
           "\telse\t{",
           "\t\tglowlevel=0;",
           "\t\ttheobj.style.filter=\"none\";",
           "\t}",
           "}",
       })
    out.Line(line);
}

}  // namespace

void WriteGlowPage(const PageRequest& request, PageWriter& out) {
  out.Line("<html>");
  out.Line("<head>");
  out.Line("<style>");
  out.Line(".effect {position:relative;FILTER: glow(Color=#0088ff, Strength=0)}");
  out.Line("</style>");
  out.Line("</head>");
  out.Line("<body onload=\"init()\">");
  for (size_t i = 0; i < request.names.size(); ++i) {
    out.Line(Format("<a href=\"#\" onmouseover=\"transition(image%zu,1)\" onmouseout=\"transition(image%zu,0)\">", i, i));
    out.Line(Format("<div class=effect id=\"image%zu\"><img name=\"img%zu\"  src=\"%s\"  border=0></div></a>", i, i,
                    AttributeText(request.names[i]).c_str()));
  }
  out.Line("</body>");
  BeginScript(out);
  out.Line("var strength=5;");
  out.Line("var theobj;");
  out.Line("var glow;");
  out.Line("var glowlevel=0;");
  WriteInit(request, out);
  WriteEffect(out);
  EndScript(out);
  out.Line("</html>");
}

}  // namespace webexport
