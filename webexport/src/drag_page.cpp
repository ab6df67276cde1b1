// Drag: every image can be moved with the mouse.
#include "html_text.h"
#include "page_request.h"
#include "script_blocks.h"

namespace webexport {

namespace {

void WriteScript(PageWriter& out) {
  BeginScript(out);
  for (const char* line : {
           "var ie=document.all",
           "var ns6=document.getElementById&&!document.all",
           "var drag=false;",
           "var downX,downY;",
           "var objX,objY;",
           "var dragobj;",
           "if (navigator.appName==\"Netscape\")",
           "\tdocument.captureEvents(Event.MOUSEMOVE|Event.MOUSEDOWN|Event.MOUSEUP);",
           "document.onmousedown=doMouseDown;",
           "document.onmouseup=doMouseUp;",
           "function doMouseMove(e)\t{",
           "\tif (drag)\t{",
           "\t\tdragobj.style.left=objX+getMouseX(e)-downX;",
           "\t\tdragobj.style.top=objY+getMouseY(e)-downY;",
           "\t}",
           "\treturn false;",
           "}",
           "function doMouseDown(e)\t{",
           "\tdownX=getMouseX(e);",
           "\tdownY=getMouseY(e);",
           "\tdragobj=ns6 ? e.target : event.srcElement;",
           "\tobjX=parseInt(dragobj.style.left+0);",
           "\tobjY=parseInt(dragobj.style.top+0);",
           "\tif (dragobj.tagName)",
           "\t\tdrag=true;",
           "\tdocument.onmousemove=doMouseMove;",
           "\treturn false;",
           "}",
           "function doMouseUp(e)\t{",
           "\tdrag=false;",
           "}",
       })
    out.Line(line);
  WriteMousePositionBlock(out);
  EndScript(out);
}

}  // namespace

void WriteDragPage(const PageRequest& request, PageWriter& out) {
  out.Line("<html>");
  out.Line("<style>");
  out.Line("\t.s1 {position:relative;cursor:hand;cursor:pointer}");
  out.Line("</style>");
  out.Line("<head>");
  WriteScript(out);
  out.Line("</head>");
  out.Line("<body>");
  for (size_t i = 0; i < request.names.size(); ++i)
    out.Line(Format("\t<img class=\"s1\" src=\"%s\"  name=\"image%zu\">", AttributeText(request.names[i]).c_str(), i));
  out.Line("</body>");
  out.Line("</html>");
}

}  // namespace webexport
