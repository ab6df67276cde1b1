// Pages that swap image 0 for image 1: on mouse-over, or while the mouse button is down.
#include "html_text.h"
#include "page_request.h"
#include "script_blocks.h"

namespace webexport {

namespace {

void WriteSwap(const PageRequest& request, PageWriter& out, const char* anchor) {
  out.Line("<html>");
  out.Line("<head>");
  BeginScript(out);
  WritePreloadBlock(out);
  WriteSetImageBlock(out);
  EndScript(out);
  out.Line("</head>");
  out.Line(Format("<body onLoad=\"PreLoadImage('%s','%s');\">", ScriptStringInAttribute(request.name(0)).c_str(),
                  ScriptStringInAttribute(request.name(1)).c_str()));
  out.Line("<center>");
  out.Line(anchor);
  out.Line(Format("<img src=\"%s\" name=\"image1\" border=0></a>", AttributeText(request.name(0)).c_str()));
  out.Line("</center>");
  out.Line("</body>");
  out.Line("</html>");
}

}  // namespace

void WriteSwapPage(const PageRequest& request, PageWriter& out) {
  WriteSwap(request, out,
            "<a href=\"#\" onMouseOver=\"SetImage(document.image1,1)\" onMouseOut=\"SetImage(document.image1,0)\">");
}

void WritePressSwapPage(const PageRequest& request, PageWriter& out) {
  WriteSwap(request, out,
            "<a href=\"#\" onmousedown=\"SetImage(document.image1,1);\" onmouseup=\"SetImage(document.image1,0);\">");
}

}  // namespace webexport
