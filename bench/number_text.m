## -*- texinfo -*-
## s = number_text (v, format)
##
## A benchmark table's cell: v with format, "fail" where v is infinite (a failure counted
## as infinite), empty where v is empty or NaN (no figure).
function s = number_text (v, format)
  if (isempty (v) || isnan (v))
    s = "";
  elseif (isinf (v))
    s = "fail";
  else
    s = sprintf (format, v);
  endif
endfunction
