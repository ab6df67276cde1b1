// Fade, blur and wave: each image's filter runs a step function while the mouse is over it.
#include "html_text.h"
#include "page_request.h"
#include "script_blocks.h"

namespace webexport {

namespace {

struct FilterPage {
  const char* styleRule;
  const char* filterName;  // the old filter object the page tests for
  const char* cssVariable;  // the level the standard-CSS steps keep
  const char* interval;  // the variable holding the running interval
  const char* stepFunction;
  const char* startInterval;
  std::initializer_list<const char*> stepBody;
  std::initializer_list<const char*> start;  // before the interval starts (type 1)
  std::initializer_list<const char*> reset;  // type 0
  // The same with standard CSS, for browsers without the filter object.
  std::initializer_list<const char*> cssStep;
  std::initializer_list<const char*> cssStart;
  std::initializer_list<const char*> cssReset;
};

const FilterPage kFade = {
    ".effect {FILTER: alpha(opacity=30, Style=0); opacity:0.3}",
    "alpha",
    "var fadelevel=30;",
    "fadein",
    "function fade_in()\t{",
    "\t\tfadein=setInterval(\"fade_in()\",50);",
    {"\tif (theobj.filters.alpha.opacity<100)", "\t\ttheobj.filters.alpha.opacity+=5;", "\telse",
     "\t\tclearInterval(fadein);"},
    {},
    {"\t\ttheobj.filters.alpha.opacity=30;"},
    {"\tif (fadelevel<100)\t{", "\t\tfadelevel+=5;", "\t\ttheobj.style.opacity=fadelevel/100;", "\t}", "\telse",
     "\t\tclearInterval(fadein);"},
    {},
    {"\t\tfadelevel=30;", "\t\ttheobj.style.opacity=0.3;"},
};

const FilterPage kBlur = {
    ".effect {FILTER: blur(add=0, Strength=100, Direction=45); filter: blur(10px)}",
    "blur",
    "var blurlevel=100;",
    "blurin",
    "function blur_in()\t{",
    "\t\tblurin=setInterval(\"blur_in()\",30);",
    {"\tif (theobj.filters.blur.strength>0)", "\t\ttheobj.filters.blur.strength-=10;", "\telse",
     "\t\tclearInterval(blurin);"},
    {},
    {"\t\ttheobj.filters.blur.strength=100;"},
    {"\tif (blurlevel>0)\t{", "\t\tblurlevel-=10;", "\t\ttheobj.style.filter=\"blur(\"+blurlevel/10+\"px)\";", "\t}",
     "\telse", "\t\tclearInterval(blurin);"},
    {},
    {"\t\tblurlevel=100;", "\t\ttheobj.style.filter=\"blur(10px)\";"},
};

const FilterPage kWave = {
    ".effect {FILTER: wave( Add=0,Freq=0, lightstrength=0,phase=0, Strength=0 )}",
    "wave",
    "var wavephase=0;",
    "waving",
    "function waveeff()\t{",
    "\t\twaving=setInterval(\"waveeff()\",10);",
    {"\ttheobj.filters.wave.phase+=10;"},
    {"\t\ttheobj.filters.wave.add=0;", "\t\ttheobj.filters.wave.freq=3;", "\t\ttheobj.filters.wave.lightstrength=40;",
     "\t\ttheobj.filters.wave.phase=0;", "\t\ttheobj.filters.wave.strength=3;"},
    {"\t\ttheobj.filters.wave.add=0;", "\t\ttheobj.filters.wave.freq=0;", "\t\ttheobj.filters.wave.lightstrength=0;",
     "\t\ttheobj.filters.wave.phase=0;", "\t\ttheobj.filters.wave.strength=0;"},
    {"\twavephase+=10;",
     "\ttheobj.style.transform=\"skewX(\"+(3*Math.sin(wavephase*Math.PI/180)).toFixed(2)+\"deg) translateX(\"+"
     "(3*Math.sin(wavephase*Math.PI/90)).toFixed(2)+\"px)\";"},
    {"\t\twavephase=0;"},
    {"\t\twavephase=0;", "\t\ttheobj.style.transform=\"none\";"},
};

// The old lines where the filter object exists, else the standard-CSS lines, each indented
// one more step.
void WriteEitherWay(const FilterPage& page, std::initializer_list<const char*> old,
                    std::initializer_list<const char*> css, const char* indent, PageWriter& out) {
  if (old.size() == 0 && css.size() == 0) return;
  out.Line(Format("%sif (theobj.filters && theobj.filters.%s)\t{", indent, page.filterName));
  for (const char* line : old) out.Line(Format("\t%s", line));
  out.Line(Format("%s}", indent));
  out.Line(Format("%selse\t{", indent));
  for (const char* line : css) out.Line(Format("\t%s", line));
  out.Line(Format("%s}", indent));
}

void WriteScript(const FilterPage& page, PageWriter& out) {
  BeginScript(out);
  out.Line("var theobj;");
  out.Line(Format("var %s;", page.interval));
  out.Line(page.cssVariable);
  out.Line(page.stepFunction);
  WriteEitherWay(page, page.stepBody, page.cssStep, "\t", out);
  out.Line("}");
  out.Line("function transition(obj,type)\t{");
  out.Line("\ttheobj=obj;");
  out.Line(Format("\tclearInterval(%s);", page.interval));
  out.Line("\tif (type==1)\t{");
  WriteEitherWay(page, page.start, page.cssStart, "\t\t", out);
  out.Line(page.startInterval);
  out.Line("\t}");
  out.Line("\telse\t{");
  WriteEitherWay(page, page.reset, page.cssReset, "\t\t", out);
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
