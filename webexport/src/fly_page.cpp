// Fly: image 0 bounces around the window (0x100) or runs clockwise along its edges (0x200).
#include "html_text.h"
#include "page_request.h"
#include "script_blocks.h"

namespace webexport {

namespace {

const std::initializer_list<const char*> kBounceRules = {
    "\tif (x>curX || x<offsetX)",
    "\t\tdx=-dx;",
    "\tif (y>curY || y<offsetY)",
    "\t\tdy=-dy;",
};

// Turning clockwise: down the right edge, left along the bottom, up the left, right along the top.
const std::initializer_list<const char*> kEdgeRules = {
    "\tif (x>curX)\t{",
    "\t\tdx=0; dy=inc; x=curX+inc;",
    "\t}",
    "\tif (y>curY)\t{",
    "\t\tdx=-inc; dy=0; y=curY+inc;",
    "\t}",
    "\tif (x<offsetX)\t{",
    "\t\tdx=0; dy=-inc; x=offsetX;",
    "\t}",
    "\tif (y<offsetY)\t{",
    "\t\tdx=inc; dy=0; y=offsetY;",
    "\t}",
};

void WriteScript(bool bounce, PageWriter& out) {
  BeginScript(out);
  out.Line("var inc=2,delay=10;");
  out.Line(bounce ? "var x=0,y=0,dx=inc,dy=inc;" : "var x=0,y=0,dx=inc,dy=0;");
  for (const char* line : {
           "function setLocation(divObj)\t{",
           "\tvar screenX,screenY,offsetX,offsetY,img;",
           "\tif (navigator.appName==\"Netscape\")\t{",
           "\t\tscreenX=window.innerWidth;",
           "\t\tscreenY=window.innerHeight;",
           "\t\toffsetX=window.pageXOffset;",
           "\t\toffsetY=window.pageYOffset;",
           "\t\timg=document.fly.image1;",
           "\t}",
           "\telse\t{",
           "\t\tscreenX=document.body.clientWidth;",
           "\t\tscreenY=document.body.clientHeight;",
           "\t\toffsetX=document.body.scrollLeft;",
           "\t\toffsetY=document.body.scrollTop;",
           "\t\timg=document.image1;",
           "\t}",
           "\tx+=dx;",
           "\ty+=dy;",
           "\tvar curX=screenX+offsetX-img.width-dx;",
           "\tvar curY=screenY+offsetY-img.height-dy;",
       })
    out.Line(line);
  for (const char* line : bounce ? kBounceRules : kEdgeRules) out.Line(line);
  WriteDivStyleLookup(out);
  out.Line("\tobj.left=x;");
  out.Line("\tobj.top=y;");
  out.Line("}");
  out.Line("setInterval(\"setLocation('div1')\",delay);");
  EndScript(out);
}

}  // namespace

void WriteFlyPage(const PageRequest& request, PageWriter& out) {
  out.Line("<html>");
  out.Line("<body>");
  out.Line("<form name=fly>");
  out.Line(Format("<div id=\"div1\" style=\"position:absolute;\"><a href='#'><img src=\"%s\" name=image1 "
                  "border=0></a></div>",
                  AttributeText(request.name(0)).c_str()));
  out.Line("</form>");
  WriteScript(request.desc.iEffectKind == WEB_FLY_BOUNCE, out);
  out.Line("</body>");
  out.Line("</html>");
}

}  // namespace webexport
