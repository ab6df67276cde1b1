// Fade, blur and wave: each image's filter runs a step function while the mouse is over it.
#include "html_text.h"
#include "page_request.h"
#include "script_blocks.h"

namespace webexport {

namespace {

struct FilterPage {
  const char* styleRule;
  const char* interval;  // the variable holding the running interval
  const char* stepFunction;
  const char* startInterval;
  std::initializer_list<const char*> stepBody;
  std::initializer_list<const char*> start;  // before the interval starts (type 1)
  std::initializer_list<const char*> reset;  // type 0
};

const FilterPage kFade = {
    ".effect {FILTER: alpha(opacity=30, Style=0)}",
    "fadein",
    "function fade_in()\t{",
    "\t\tfadein=setInterval(\"fade_in()\",50);",
    {"\tif (theobj.filters.alpha.opacity<100)", "\t\ttheobj.filters.alpha.opacity+=5;", "\telse",
     "\t\tclearInterval(fadein);"},
    {},
    {"\t\ttheobj.filters.alpha.opacity=30;"},
};

const FilterPage kBlur = {
    ".effect {FILTER: blur(add=0, Strength=100, Direction=45)}",
    "blurin",
    "function blur_in()\t{",
    "\t\tblurin=setInterval(\"blur_in()\",30);",
    {"\tif (theobj.filters.blur.strength>0)", "\t\ttheobj.filters.blur.strength-=10;", "\telse",
     "\t\tclearInterval(blurin);"},
    {},
    {"\t\ttheobj.filters.blur.strength=100;"},
};

const FilterPage kWave = {
    ".effect {FILTER: wave( Add=0,Freq=0, lightstrength=0,phase=0, Strength=0 )}",
    "waving",
    "function waveeff()\t{",
    "\t\twaving=setInterval(\"waveeff()\",10);",
    {"\ttheobj.filters.wave.phase+=10;"},
    {"\t\ttheobj.filters.wave.add=0;", "\t\ttheobj.filters.wave.freq=3;", "\t\ttheobj.filters.wave.lightstrength=40;",
     "\t\ttheobj.filters.wave.phase=0;", "\t\ttheobj.filters.wave.strength=3;"},
    {"\t\ttheobj.filters.wave.add=0;", "\t\ttheobj.filters.wave.freq=0;", "\t\ttheobj.filters.wave.lightstrength=0;",
     "\t\ttheobj.filters.wave.phase=0;", "\t\ttheobj.filters.wave.strength=0;"},
};

void WriteScript(const FilterPage& page, PageWriter& out) {
  BeginScript(out);
  out.Line("var theobj;");
  out.Line(Format("var %s;", page.interval));
  out.Line(page.stepFunction);
  for (const char* line : page.stepBody) out.Line(line);
  out.Line("}");
  out.Line("function transition(obj,type)\t{");
  out.Line("\ttheobj=obj;");
  out.Line(Format("\tclearInterval(%s);", page.interval));
  out.Line("\tif (type==1)\t{");
  for (const char* line : page.start) out.Line(line);
  out.Line(page.startInterval);
  out.Line("\t}");
  out.Line("\telse\t{");
  for (const char* line : page.reset) out.Line(line);
  out.Line("\t}");
  out.Line("}");
  EndScript(out);
}

void WriteFilterPage(const FilterPage& page, const PageRequest& request, PageWriter& out) {
  out.Line("<html>");
  out.Line("<head>");
  out.Line("<style>");
  out.Line(page.styleRule);
  out.Line("</style>");
  WriteScript(page, out);
  out.Line("</head>");
  out.Line("<body>");
  for (size_t i = 0; i < request.names.size(); ++i) {
    out.Line(Format("<a href=\"#\" onmouseover=\"transition(image%zu,1)\" onmouseout=\"transition(image%zu,0)\">", i, i));
    out.Line(Format("<img class=effect name=\"image%zu\"  src=\"%s\"  border=0></a>", i,
                    AttributeText(request.names[i]).c_str()));
    out.Line("");
  }
  out.Line("</body>");
  out.Line("</html>");
}

}  // namespace

void WriteFadePage(const PageRequest& request, PageWriter& out) { WriteFilterPage(kFade, request, out); }

void WriteBlurPage(const PageRequest& request, PageWriter& out) { WriteFilterPage(kBlur, request, out); }

void WriteWavePage(const PageRequest& request, PageWriter& out) { WriteFilterPage(kWave, request, out); }

}  // namespace webexport
