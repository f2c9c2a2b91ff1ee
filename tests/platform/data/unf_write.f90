! Writes five unformatted sequential records to the file named by the first argument.
program unf_write
  implicit none
  character(len=256) :: path
  integer :: i, a(300)
  integer(8) :: big
  call get_command_argument(1, path)
  open(10, file=trim(path), form='unformatted', access='sequential', status='replace')
  write(10) 42, 1.5, -2.25d0, 'ABCDEFGH'
  write(10)
  a = [(i*i - 1000, i = 1, 300)]
  write(10) a
  big = 2_8**40 + 3
  write(10) big, -7, 0.1, 0.1d0
  write(10) 'tail'
  close(10)
end program unf_write
