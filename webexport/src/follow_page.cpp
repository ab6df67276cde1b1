// Follow: image 0 follows the mouse.
#include "html_text.h"
#include "page_request.h"
#include "script_blocks.h"

namespace webexport {

void WriteFollowPage(const PageRequest& request, PageWriter& out) {
  out.Line("<html>");
  out.Line("<head>");
  BeginScript(out);
  for (const char* line : {
           "var flag;",
           "if (navigator.appName==\"Netscape\")",
           "\tdocument.captureEvents(Event.MOUSEMOVE);",
           "document.onmousemove=doMouseMove;",
           "function doMouseMove(e)\t{",
           "\tsetLocation(\"div1\",getMouseX(e),getMouseY(e));",
           "}",
       })
    out.Line(line);
  WriteMousePositionBlock(out);
  out.Line("function setLocation(divObj,x,y)\t{");
  WriteDivStyleLookup(out);
  out.Line("\tobj.left=x;");
  out.Line("\tobj.top=y;");
  out.Line("}");
  EndScript(out);
  out.Line("</head>");
  out.Line("<body>");
  out.Line("<div id=\"div1\" style=\"position:absolute;\">");
  out.Continue(Format("<img src=\"%s\" name=image1></div>", AttributeText(request.name(0)).c_str()));
  out.Line("</body>");
  out.Line("</html>");
}

}  // namespace webexport
