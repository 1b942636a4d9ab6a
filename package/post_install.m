## post_install (desc)
##
## Run by pkg install once the files are in place. Octave takes a MEX file's help text from
## the .m file of the same name in the MEX file's own folder, so each function's help file
## is copied from the package folder to the folder where its MEX file was installed.
function post_install (desc)
  for help_file = dir (fullfile (desc.dir, "*.m"))'
    [~, name] = fileparts (help_file.name);
    mex_file = [dir(fullfile (desc.archprefix, "*", [name ".mex"])); ...
                dir(fullfile (desc.dir, "*", [name ".mex"]))];
    for k = 1:numel (mex_file)
      copyfile (fullfile (desc.dir, help_file.name), mex_file(k).folder);
    endfor
  endfor
endfunction
