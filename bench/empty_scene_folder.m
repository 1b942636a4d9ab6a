## empty_scene_folder (folder)
##
## Makes folder if missing, and deletes the scene files (scene_*.txt, scene_*.truth) an
## earlier benchmark run left there, so that none of a larger set is read with new ones.
function empty_scene_folder (folder)
  if (! exist (folder, "dir"))
    mkdir (folder);
  endif
  old = [glob(fullfile (folder, "scene_*.txt")); glob(fullfile (folder, "scene_*.truth"))];
  for i = 1:numel (old)
    delete (old{i});
  endfor
endfunction
