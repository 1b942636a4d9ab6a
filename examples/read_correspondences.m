## -*- texinfo -*-
## U = read_correspondences (file)
##
## Reads a text file of correspondences, one per line as "x1 y1 x2 y2" in pixels (further
## columns are ignored; blank lines and lines starting with # are skipped), into the 6-by-N
## matrix [x1; y1; 1; x2; y2; 1]. Raises an error naming the file and line when the file
## cannot be read or a line has fewer than four numbers.
function U = read_correspondences (file)
  [fid, message] = fopen (file, "r");
  if (fid < 0)
    error ("read_correspondences: cannot open '%s': %s", file, message);
  endif
  cleanup = onCleanup (@() fclose (fid));
  table = zeros (0, 4);
  number = 0;
  while (ischar (line = fgetl (fid)))
    number++;
    line = strtrim (line);
    if (isempty (line) || line(1) == "#")
      continue;
    endif
    values = str2double (strsplit (line));
    if (numel (values) < 4 || any (isnan (values(1:4))))
      error ("read_correspondences: %s, line %d: expected 'x1 y1 x2 y2', got '%s'",
             file, number, line);
    endif
    table(end + 1, :) = values(1:4);
  endwhile
  if (isempty (table))
    error ("read_correspondences: %s holds no correspondences", file);
  endif
  N = rows (table);
  U = [table(:, 1:2)'; ones(1, N); table(:, 3:4)'; ones(1, N)];
endfunction
