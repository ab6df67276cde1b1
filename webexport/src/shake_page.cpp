// Shake: the image under the mouse jumps by a random amount up, right, down and left in turn.
#include "html_text.h"
#include "page_request.h"
#include "script_blocks.h"

namespace webexport {

namespace {

void WriteScript(PageWriter& out) {
  BeginScript(out);
  for (const char* line : {
           "var cnt=1;",
           "var shk;",
           "var level=3,shakespeed=20;",
           "var shaking;",
           "function shakeimage()\t{",
           "\tvar rector=Math.random()*level;",
           "\tif (cnt==1)",
           "\t\tshaking.style.top=-rector+\"px\";",
           "\telse if (cnt==2)",
           "\t\tshaking.style.left=rector+\"px\";",
           "\telse if (cnt==3)",
           "\t\tshaking.style.top=rector+\"px\";",
           "\telse",
           "\t\tshaking.style.left=-rector+\"px\";",
           "\tcnt=cnt<4 ? cnt+1 : 1;",
           "}",
           "function startshake(obj)\t{",
           "\tobj.style.position=\"relative\";",
           "\tobj.style.left=0;",
           "\tobj.style.top=0;",
           "\tshaking=obj;",
           "\tclearInterval(shk);",
           "\tshk=setInterval(\"shakeimage()\",shakespeed);",
           "}",
           "function stopshake(obj)\t{",
           "\tobj.style.left=0;",
           "\tobj.style.top=0;",
           "\tclearInterval(shk);",
           "}",
       })
    out.Line(line);
  EndScript(out);
}

}  // namespace

void WriteShakePage(const PageRequest& request, PageWriter& out) {
  out.Line("<html>");
  out.Line("<head>");
  WriteScript(out);
  out.Line("</head>");
  out.Line("<body>");
  for (const std::string& name : request.names)
    out.Line(Format("\t<a href=\"#\"><img src=\"%s\" style={position:relative} onMouseover=\"startshake(this);\" "
                    "onMouseout=\"stopshake(this)\" border=0></a>",
                    AttributeText(name).c_str()));
  out.Line("</body>");
  out.Line("</html>");
}

}  // namespace webexport
