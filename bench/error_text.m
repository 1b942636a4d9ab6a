## -*- texinfo -*-
## s = error_text (r)
##
## A benchmark table's error cell for the row r (fields error and failures): the error in
## px with three decimals, then the number of failures in parentheses where there are any.
function s = error_text (r)
  s = number_text (r.error, "%.3f");
  if (r.failures > 0)
    s = sprintf ("%s (%d)", s, r.failures);
  endif
endfunction
