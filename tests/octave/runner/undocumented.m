function y = undocumented (x)
  y = x;
endfunction
%!assert (undocumented (2), 2)
