// Slideshows: with previous and next buttons, or on a timer.
#include <cmath>
#include <limits>

#include "html_text.h"
#include "page_request.h"
#include "exporter_resources.h"
#include "script_blocks.h"

namespace webexport {

namespace {

constexpr int kPreviousCaption = 5400;
constexpr int kNextCaption = 5399;
constexpr int kCaptionSize = 256;

// The delay line's milliseconds: seconds x 1000, truncated; no delay is negative or past an int.
int DelayMilliseconds(float seconds) {
  double ms = static_cast<double>(seconds) * 1000.0;
  if (!(ms > 0)) return 0;
  if (ms >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(ms);
}

// Shows images[cur]; with random transitions through a reveal filter where the browser has one.
void WriteImageChange(const PageRequest& request, PageWriter& out, const char* indent) {
  if (!(request.desc.iOptions & WEB_OPTION_RANDOM)) {
    out.Line(Format("%sdocument.image.src=images[cur].src;", indent));
    return;
  }
  out.Line(Format("%sif (image.filters && image.filters.length)\t{", indent));
  out.Line(Format("%s\timage.filters[0].transition=Math.random()*24;", indent));
  out.Line(Format("%s\timage.filters[0].apply();", indent));
  out.Line(Format("%s\tdocument.image.src=images[cur].src;", indent));
  out.Line(Format("%s\timage.filters[0].play();", indent));
  out.Line(Format("%s}", indent));
  out.Line(Format("%selse", indent));
  out.Line(Format("%s\tcsstransition(images[cur].src);", indent));
}

// Browsers without the reveal filter: a 1 s CSS transition, a fade or a wipe at random.
void WriteCssTransition(PageWriter& out) {
  for (const char* line : {
           "function csstransition(src)\t{",
           "\tvar img=document.image;",
           "\tvar wipe=Math.random()<0.5;",
           "\timg.style.transition=\"none\";",
           "\tif (wipe)",
           "\t\timg.style.clipPath=\"inset(0 100% 0 0)\";",
           "\telse",
           "\t\timg.style.opacity=\"0\";",
           "\timg.src=src;",
           "\tvoid img.offsetWidth;",
           "\timg.style.transition=\"opacity 1s, clip-path 1s\";",
           "\timg.style.opacity=\"1\";",
           "\timg.style.clipPath=\"inset(0 0 0 0)\";",
           "}",
       })
    out.Line(line);
}

void WriteSlideshowFunction(const PageRequest& request, PageWriter& out) {
  for (const char* line : {
           "function slideshow(direction)\t{",
           "\tif (images.length==0)",
           "\t\treturn;",
           "\tcur=cur+direction;",
           "\tif (cur<0)",
           "\t\tcur=0;",
           "\telse if (cur>images.length-1)",
           "\t\tcur=images.length-1;",
           "\telse\t{",
           "\t\tdocument.control.prebtn.disabled=(cur==0);",
           "\t\tdocument.control.nextbtn.disabled=(cur==images.length-1);",
       })
    out.Line(line);
  WriteImageChange(request, out, "\t\t");
  out.Line("\t}");
  out.Line("}");
}

void WriteAutoplayFunction(const PageRequest& request, PageWriter& out) {
  out.Line(Format("var delay=%d;", DelayMilliseconds(request.desc.fDelay)));
  for (const char* line : {
           "var loop=true;",
           "play=setInterval(\"autoplay()\",delay);",
           "function autoplay()\t{",
           "\tif (images.length==0)",
           "\t\treturn;",
           "\tcur=cur+1;",
           "\tif (cur>images.length-1)",
           "\t\tcur=loop ? 0 : images.length-1;",
       })
    out.Line(line);
  WriteImageChange(request, out, "\t");
  out.Line("}");
}

// The body tag hands every name to PreLoadImage, all on one line.
void WriteBodyTag(const PageRequest& request, PageWriter& out) {
  out.Line("<body onLoad=\"PreLoadImage(");
  for (size_t i = 0; i + 1 < request.names.size(); ++i)
    out.Continue(Format("'%s',", ScriptStringInAttribute(request.names[i]).c_str()));
  if (request.names.empty())
    out.Continue(");\">");
  else
    out.Continue(Format("'%s');\">", ScriptStringInAttribute(request.names.back()).c_str()));
}

void WriteShow(const PageRequest& request, PageWriter& out, bool withButtons) {
  out.Line("<html>");
  out.Line("<head>");
  BeginScript(out);
  out.Line("var images=new Array();\t\t\t\t\t\t\t\t");
  out.Line("var cur=0;");
  if (withButtons)
    WriteSlideshowFunction(request, out);
  else
    WriteAutoplayFunction(request, out);
  if (request.desc.iOptions & WEB_OPTION_RANDOM) WriteCssTransition(out);
  WritePreloadBlock(out);
  EndScript(out);
  out.Line("</head>");
  WriteBodyTag(request, out);
  out.Line(Format("<img name=\"image\" src=\"%s\" border=0 style=\"filter:revealtrans(duration=1)\">",
                  AttributeText(request.name(0)).c_str()));
  if (withButtons) {
    char previous[kCaptionSize];
    char next[kCaptionSize];
    ExporterResources().LoadString(kPreviousCaption, previous, kCaptionSize);
    ExporterResources().LoadString(kNextCaption, next, kCaptionSize);
    out.Line("<form name=\"control\">");
    out.Line(Format("<input type=\"button\" name=prebtn onclick=\"slideshow(-1);\" value=\"%s\" disabled "
                    ">&nbsp;&nbsp;&nbsp;&nbsp;",
                    AttributeText(previous).c_str()));
    out.Line(Format("<input type=\"button\" name=nextbtn onclick=\"slideshow(1);\" value=\"%s\">",
                    AttributeText(next).c_str()));
    out.Line("</form>");
  }
  out.Line("</body>");
  out.Line("</html>");
}

}  // namespace

void WriteSlideshowPage(const PageRequest& request, PageWriter& out) { WriteShow(request, out, true); }

void WriteAutoplayPage(const PageRequest& request, PageWriter& out) { WriteShow(request, out, false); }

}  // namespace webexport
