## -*- texinfo -*-
## markdown_header (text, columns)
##
## Prints the head of a Markdown table for the benchmarks' reports: the line of column
## names text ("a | b | ..."), then the rule, the first two columns left-aligned and the
## other columns - 2 right-aligned (numbers).
function markdown_header (text, columns)
  printf ("| %s |\n|---|---|%s\n", text, repmat ("---:|", 1, columns - 2));
endfunction
