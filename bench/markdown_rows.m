## -*- texinfo -*-
## markdown_rows (table, keys, key_of, lead, cell_text)
##
## Prints one Markdown table row per key of the cell array keys, for the benchmarks'
## reports: of the struct array table, the entries whose key (key_of, one per entry) it is;
## lead (r) prints the row's first cells from the first of them, then cell_text (r) gives
## one cell for each of them, in their order (one column per estimator).
function markdown_rows (table, keys, key_of, lead, cell_text)
  for q = 1:numel (keys)
    rows_of = table(strcmp (key_of, keys{q}));
    lead (rows_of(1));
    for r = rows_of
      printf (" %s |", cell_text (r));
    endfor
    printf ("\n");
  endfor
endfunction
