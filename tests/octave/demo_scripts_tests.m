## The demo scripts of examples/, which the Octave package puts on its users' path: input
## they cannot use is an error, after which the caller's session goes on (make's demo
## targets still fail, as octave-cli ends with an error's status).

%!function message = demo_error (script, variable, value)
%!  ## The message of the error script raises with the environment variable set to value;
%!  ## "" when it raises none. The variable is restored either way.
%!  saved = getenv (variable);
%!  setenv (variable, value);
%!  message = "";
%!  unwind_protect
%!    try
%!      evalc (script);
%!    catch err
%!      message = err.message;
%!    end_try_catch
%!  unwind_protect_cleanup
%!    setenv (variable, saved);
%!  end_unwind_protect
%!endfunction

%!test
%! missing = [tempname() ".txt"];
%! cases = {"epipolar_demo",           "EPIPOLAR_POINTS", missing, "cannot open";
%!          "two_view_reconstruction", "EPIPOLAR_PAIR",   missing, "cannot open"};
%! few = [tempname() ".txt"];
%! unwind_protect
%!   fid = fopen (few, "w");
%!   fprintf (fid, "%g %g %g %g\n", [1:7; 2:8; 3:9; 4:10]);
%!   fclose (fid);
%!   cases(end + 1, :) = {"epipolar_demo", "EPIPOLAR_POINTS", few, "at least 8 correspondences"};
%!   for k = 1:rows (cases)
%!     [script, variable, value, expected] = cases{k, :};
%!     message = demo_error (script, variable, value);
%!     assert (! isempty (strfind (message, expected)), "%s: '%s'", script, message);
%!   endfor
%! unwind_protect_cleanup
%!   unlink (few);
%! end_unwind_protect

## Outside a checkout (no build folder where it runs) the synthetic demo draws into the
## current folder; it used to stop at saving, build/ missing. Only where the host can draw:
## an Octave without the fonts its text renderer needs cannot make axes at all.
%!test
%! try
%!   figure_handle = figure ("visible", "off");
%!   axes ();
%!   close (figure_handle);
%! catch
%!   return;
%! end_try_catch
%! here = pwd ();
%! folder = tempname ();
%! mkdir (folder);
%! saved = getenv ("EPIPOLAR_OUTPUT");
%! unsetenv ("EPIPOLAR_OUTPUT");
%! unwind_protect
%!   cd (folder);
%!   evalc ("epipolar_demo");
%!   assert (exist (fullfile (folder, "epipolar_demo.png"), "file") == 2);
%! unwind_protect_cleanup
%!   cd (here);
%!   if (! isempty (saved))
%!     setenv ("EPIPOLAR_OUTPUT", saved);
%!   endif
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (folder, "s");
%! end_unwind_protect
