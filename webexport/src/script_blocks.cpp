#include "script_blocks.h"

namespace webexport {

void BeginScript(PageWriter& out) { out.Line("<script language='JavaScript'>"); }

void EndScript(PageWriter& out) { out.Line("</script>"); }

void WritePreloadBlock(PageWriter& out) {
  for (const char* line : {
           "var  images=new Array();",
           "var  load=false;",
           "function PreLoadImage()\t{",
           "\tfor (var i=0; i<arguments.length; i++)\t{",
           "\t\timages[i]=new Image();",
           "\t\timages[i].src=arguments[i];",
           "\t}",
           "\tload=true;",
           "}",
       })
    out.Line(line);
}

void WriteSetImageBlock(PageWriter& out) {
  for (const char* line : {
           "function SetImage(obj,index)\t{",
           "\tif (load && index<images.length)",
           "\t\tobj.src=images[index].src;",
           "}",
       })
    out.Line(line);
}

void WriteMousePositionBlock(PageWriter& out) {
  for (const char* line : {
           "function getMouseX(e)\t{",
           "\tif (navigator.appName==\"Netscape\")",
           "\t\treturn e.pageX;",
           "\treturn event.clientX+document.body.scrollLeft;",
           "}",
           "function getMouseY(e)\t{",
           "\tif (navigator.appName==\"Netscape\")",
           "\t\treturn e.pageY;",
           "\treturn event.clientY+document.body.scrollTop;",
           "}",
       })
    out.Line(line);
}

void WriteDivStyleLookup(PageWriter& out) {
  for (const char* line : {
           "\tvar obj;",
           "\tif (navigator.appName==\"Netscape\" && parseInt(navigator.appVersion)>4)",
           "\t\tobj=document.getElementById(divObj).style;",
           "\telse if (navigator.appName==\"Netscape\")",
           "\t\tobj=eval(\"document.\"+divObj);",
           "\telse",
           "\t\tobj=eval(divObj+\".style\");",
       })
    out.Line(line);
}

}  // namespace webexport
