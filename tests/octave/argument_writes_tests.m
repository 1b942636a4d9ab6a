## Why the tests that a function leaves its arguments alone compare them with a fresh copy.
## Octave hands a MEX file the caller's own data, and after `before = U` both names share
## that data until one of them is assigned to: a MEX file that writes into U changes
## `before` with it. scribble (a test-only MEX file) adds one to every element of its
## argument in place.

%!test
%! ## A fresh copy, regenerated or made by arithmetic, sees the write.
%! U = magic (6);
%! copy = U + 0;
%! scribble (U);
%! assert (! isequal (U, copy));
%! assert (! isequal (U, magic (6)));
%! assert (U, magic (6) + 1);

%!test
%! ## A plain copy shares the data: it changes with U, and the write goes unseen.
%! U = magic (6);
%! before = U;
%! scribble (U);
%! assert (isequal (U, before));
%! assert (U, magic (6) + 1);
